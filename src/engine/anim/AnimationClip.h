// Animation clips: key frames over time for properties of a node and of the nodes below
// it, plus events that call methods by name at set times. Clips are JSON under
// content/anim (format: content/anim/README.md); a vector property ("position", "scale",
// "color") is kept as one curve per channel, so sampling is a handful of float lerps.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Ease.h"
#include "engine/core/Methods.h"

namespace engine {

/// What a curve drives. Position, rotation and scale are the node's local values.
enum class AnimProperty : uint8_t {
    PositionX, PositionY, PositionZ,
    Rotation,                 // local z, degrees
    ScaleX, ScaleY, ScaleZ,
    ColorR, ColorG, ColorB, ColorA,
    Alpha,                    // the alpha of a colour target, or of a group alpha target
    Active,                   // node activity: value > 0.5 is active
    Sprite,                   // value is an index into the curve's strings
};

struct AnimKey {
    float time = 0;
    float value = 0;
    /// How the segment that ends at this key is shaped; `step` holds the previous value
    /// until this key.
    Ease ease = Ease::Linear;
    bool step = false;
};

struct AnimCurve {
    std::string path;       // child path from the animator's node ("" = the node itself)
    std::string component;  // type name of the target component ("" = the first that fits)
    AnimProperty property = AnimProperty::PositionX;
    std::vector<AnimKey> keys;          // sorted by time
    std::vector<std::string> strings;   // sprite paths

    /// The value at `time` (before the first key: the first value; after the last: the last).
    float Sample(float time) const;
    /// Activity and sprites do not interpolate.
    bool Discrete() const { return property == AnimProperty::Active || property == AnimProperty::Sprite; }
};

struct AnimEvent {
    float time = 0;
    std::string function;
    MethodArg arg;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;   // seconds
    bool loop = false;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // sorted by time

    /// A clip from JSON; bad fields are logged with `source` and the JSON pointer and
    /// skipped. Never null.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& name,
                                                   const std::string& source);
};

/// The clip cache: each file under content/ is read once.
class AnimationClips {
public:
    /// The clip at `path`, or null after a logged error.
    static std::shared_ptr<const AnimationClip> Get(std::string_view path);
    static void Clear();
};

/// Reads a JSON file (comments allowed); false after a logged error.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, const char* what);

}  // namespace engine
