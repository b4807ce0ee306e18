// One end of a portal pair. A ball that enters the portal's trigger is taken in, placed at
// the partner's mouth (same sideways offset from the mouth, the mouth's own height), hidden
// for a frame and handed over; the partner lets its arrivals out one at a time, at least
// 0.2 s apart, with the velocity (in world terms), spin and scale each had going in. The
// partner ignores whatever enters it for 1 s after it was sent a ball, so an arrival does
// not fall straight back. A pair is two-way when each names the other, one-way when only
// the sender names the receiver.
//
// Kept speeds are capped at kMaxSpeed: a pair stacked one above the other would otherwise
// feed a ball round for ever, faster on every lap.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Collider2D;
class ParticleSystem;
}  // namespace engine

namespace kegloop {

class TeleportPortal : public engine::Component {
    ENGINE_COMPONENT(TeleportPortal)
public:
    static constexpr float kLockout = 1.0f;       ///< seconds a receiver ignores entries
    static constexpr float kReleaseGap = 0.2f;    ///< seconds between two releases (then a frame)
    static constexpr float kMaxSpeed = 25.0f;     ///< units per second a ball keeps at most

    /// One arrival waiting at the receiver.
    struct ReceivedPackage {
        engine::Ref<engine::Node> t;
        engine::Vec3 defaultScale;
        engine::Vec2 defaultVelocity;
        float defaultAngularVelocity = 0;   ///< degrees per second
        ReceivedPackage(engine::Node* t, engine::Vec3 scale, engine::Vec2 velocity, float angular)
            : t(t), defaultScale(scale), defaultVelocity(velocity), defaultAngularVelocity(angular) {}
    };

    engine::Ref<TeleportPortal> other;             ///< where this portal sends; may be absent (a receiver only)
    engine::Ref<engine::Node> pos;                 ///< the mouth point; this node when unset
    engine::Ref<engine::ParticleSystem> par;       ///< swirl; may be absent
    engine::Ref<engine::Animator> ani;             ///< "Active" on taking in, "pulse" on letting out
    engine::Ref<engine::Node> _transform;
    bool Used = false;
    bool isUsing = false;
    std::vector<engine::Ref<engine::Node>> currentObjs;
    std::deque<ReceivedPackage> queue;
    bool isChecking = false;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& c) override;

    /// Hands a ball over to `other`.
    void Send(engine::Node* t, engine::Vec3 defaultScale, engine::Vec2 defaultVelocity, float defaultAngularVelocity);
    /// Queues an arrival.
    void Receive(ReceivedPackage package);
    /// Ignores every entry for the next second (one deadline: a second call pushes it on).
    void Resett();

private:
    engine::Routine DoCheck(engine::Ref<engine::Collider2D> c);
    engine::Routine DoSuckIn(engine::Ref<engine::Node> t);
    engine::Routine DoWaitForReceive();
    engine::Routine DoReceive(ReceivedPackage p);
    engine::Routine DoSpitOut(ReceivedPackage p);
    engine::Routine DoReset();
    engine::Vec3 Mouth() const;
    void Swirl();

    double usedUntil_ = 0;     // scaled time at which Used clears
    bool resetting_ = false;   // DoReset is running
};

}  // namespace kegloop
