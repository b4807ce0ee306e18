// The swipe that cuts. Press, drag, release: the cut is the straight chord from the press
// point to the release point, applied on release to every balloon and rope segment it
// crosses (at most 10, nearest first); released where it was pressed, what lies under the
// finger. A swipe arms after 0.15 s of scaled time held down, or at the next held step
// after the finger moved more than 0.5 units (the frame's pointer events are taken in
// order, so a flick within one frame arms too); an unarmed release does nothing. On release the blade flies along the chord at 0.8 units per frame and no
// new swipe starts until it arrives.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Animator;
class Camera;
class LineRenderer;
}  // namespace engine

namespace kegloop {

/// A scene-bound call: `method` on the components of `target` (see Node::SendMessage).
struct SliceCallback {
    engine::Ref<engine::Node> target;
    std::string method;
    void Fields(engine::FieldVisitor& v) { v("target", target); v("method", method); }
};

class SliceController : public engine::Component {
    ENGINE_COMPONENT(SliceController)
public:
    static constexpr float kArmTime = 0.15f;       ///< seconds held before a swipe arms
    static constexpr float kArmDistance = 0.5f;    ///< world units moved that arm it sooner
    static constexpr float kArmed = 100000.0f;     ///< `timer` once armed
    static constexpr float kBladeStep = 0.8f;      ///< world units per frame
    static constexpr float kBladeArrive = 0.1f;    ///< world units

    static SliceController* Instance;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Node> pointer;            ///< the blade marker
    engine::Ref<engine::LineRenderer> lr;         ///< the swipe line
    engine::Ref<engine::Animator> ani;            ///< the blade's animator ("Slice")
    engine::Vec3 from;
    engine::Vec3 to;
    int mask = 0;                                 ///< layers a cut can hit (never layer 0)
    float timer = kArmTime;
    std::array<engine::RaycastHit2D, 10> hits{};
    bool canSlice = true;
    std::function<void()> act;                    ///< one-shot listener of the next hitting cut
    std::vector<SliceCallback> callback;          ///< raised at every hitting cut

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// Swipes are read every frame while the node is active.
    void Active();
    /// Back to idle with the node inactive; a blade flight stops with it.
    void Deactive();
    /// Calls `listener` once, at the next cut that hits something (replaces an earlier one).
    void RegisterSliceEvent(std::function<void()> listener);
    /// After a cut that hit at least one collider.
    void OnSlice();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vec3 World(engine::Vec2 screen) const;
    void Press(engine::Vec3 at);
    /// One step with the finger down at `current`; `dt` is the time it counts.
    void Held(engine::Vec3 current, float dt);
    void Arm();
    void Release(engine::Vec3 at);
    /// Casts the chord and cuts what it crosses; the number of hits.
    int Cut();
    engine::Routine BladeFlight();
    std::array<engine::Collider2D*, 10> under_{};   // what lies under a release where it was pressed
};

}  // namespace kegloop
