// Tweens: a node's position along a path, its position, scale or rotation towards a
// value, or any float through a callback, over a duration with easing and loops. Tweens
// belong to the scene's TweenSystem and advance after LateUpdate; a tween whose node (or
// owner) is destroyed ends silently. Handles stay safe after the tween ends.
//
//     Tween::MovePath(node, {.points = pts, .type = PathType::CatmullRom, .closed = true,
//                            .lookAhead = true}, {.duration = 4, .loops = -1});
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/Path.h"
#include "engine/core/Scene.h"

namespace engine {

struct TweenId {
    uint32_t index = 0;  // 0 is never a tween
    uint32_t generation = 0;
    constexpr bool operator==(const TweenId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

enum class LoopType { Restart, Yoyo };

/// Timing shared by every tween.
struct TweenDef {
    float duration = 1;        // seconds per play
    Ease ease = Ease::Linear;
    int loops = 1;             // plays in all; -1 repeats until killed
    LoopType loopType = LoopType::Restart;
    float delay = 0;           // seconds before the first play
    bool realTime = false;     // run on real time (ignores the time scale)
    std::function<void()> onComplete;  // after the last play (not on Kill)
};

/// A move along points.
struct PathDef {
    std::vector<Vec3> points;
    PathType type = PathType::Linear;
    bool closed = false;       // the last point leads back to the first
    bool local = false;        // points are local positions (else world)
    bool fromCurrent = false;  // the path starts at the node's position, then the points
    bool lookAhead = false;    // turn the node (z) to face along the path
    float lookAheadAmount = 0.01f;  // how far ahead it looks, share of the path
    float orientationOffset = 0;    // degrees added to the facing angle (0: +x faces ahead)
    int resolution = 16;       // length samples per curved segment
};

class Tween {
public:
    static TweenId MovePath(Node& node, PathDef path, TweenDef def = {});
    /// Moves to `to` (world, or local with `local`) from where the node is now.
    static TweenId Move(Node& node, Vec3 to, TweenDef def = {}, bool local = false);
    static TweenId Scale(Node& node, Vec3 to, TweenDef def = {});
    /// Local z rotation to `degrees` (not wrapped: 0 to 720 turns twice).
    static TweenId Rotate(Node& node, float degrees, TweenDef def = {});
    /// Calls `onValue` with the eased value from `from` to `to`; ends with `owner` when given.
    static TweenId Value(Scene& scene, float from, float to, std::function<void(float)> onValue, TweenDef def = {},
                         const Object* owner = nullptr);

    /// Ends a tween; with `complete` it first jumps to its end and calls onComplete.
    static void Kill(TweenId id, bool complete = false);
    /// Ends every tween of `node`.
    static void KillAll(const Node& node);
    static void Pause(TweenId id);
    static void Play(TweenId id);
    /// Pauses or resumes every tween of `node` (when only the node is at hand).
    static void PauseAll(const Node& node);
    static void PlayAll(const Node& node);
    static bool IsActive(TweenId id);
    static bool IsPlaying(TweenId id);
};

class TweenSystem final : public SceneSystem {
public:
    explicit TweenSystem(Scene&) {}
    void LateAdvance(float dt, float unscaledDt) override;
    size_t ActiveCount() const { return active_; }

private:
    friend class Tween;
    enum class Kind : uint8_t { Path, Move, MoveLocal, Scale, Rotate, Value };
    struct Record {
        uint32_t generation = 0;
        bool live = false, paused = false, started = false;
        Kind kind = Kind::Value;
        ObjectId target;  // node, or owner of a value tween
        bool needsTarget = false;
        TweenDef def;
        Path path;
        PathDef pathDef;
        Vec3 from, to;
        std::function<void(float)> onValue;
        double elapsed = 0;  // double: loops that run for minutes keep their phase
    };
    TweenId Add(Record r);
    Record* Find(TweenId id);
    void Apply(Record& r, float eased);
    void Kill(uint32_t index);
    std::vector<Record> records_{Record{}};  // slot 0 stays empty
    std::vector<uint32_t> free_;
    size_t active_ = 0;
};

}  // namespace engine
