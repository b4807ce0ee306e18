// An animator's state machine as data: parameters (bools and triggers), states that each
// play a clip, and transitions between states on parameter conditions or at a clip's end.
// Controllers are JSON under content/anim (format: content/anim/README.md).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimParamType : uint8_t { Bool, Trigger };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    bool defaultValue = false;
};

struct AnimCondition {
    int param = -1;     // index into parameters
    bool value = true;  // bools: the value wanted; triggers: always true (set)
};

struct AnimTransition {
    int from = -1;      // state index; -1 = from any state
    int to = -1;
    std::vector<AnimCondition> conditions;  // all must hold
    /// When set, the transition waits until the state's clip has played this share of its
    /// length (1 = its end; on a looping clip, the end of the current lap).
    bool hasExitTime = false;
    float exitTime = 1;
    /// Any-state transitions do not fire into the state they lead to unless this is set.
    bool canTransitionToSelf = false;
    /// Seconds over which the values of the state being left blend into the new one
    /// (0: a cut).
    float duration = 0;
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: an empty state
    float speed = 1;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimParam> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // in priority order
    int entryState = 0;
    bool realTime = false;  // advance on real time (animates while the game clock is paused)

    int FindState(std::string_view name) const;
    int FindParam(std::string_view name) const;

    /// A controller from JSON; bad fields are logged with `source` and the JSON pointer.
    /// Never null.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& name,
                                                        const std::string& source);
};

/// The controller cache: each file under content/ is read once.
class AnimatorControllers {
public:
    /// The controller at `path`, or null after a logged error.
    static std::shared_ptr<const AnimatorController> Get(std::string_view path);
    static void Clear();
};

}  // namespace engine
