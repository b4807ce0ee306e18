// Plays an AnimatorController on a node: parameters, the current state and its clip,
// transitions, and the clip's events, which call methods by name on the components of
// the animator's node (Node::SendMessage).
//
// Order within one advance: transitions are checked once (the first that holds fires and
// consumes the triggers it names), then the state's time moves on, the events the time
// passed fire in order, and the clip is sampled. During a blend the state being left
// keeps playing and its values fade into the new state's, but its events no longer fire:
// a popup whose close is called off must not raise the closing clip's ClosePanel, and a
// button's press state is left only after its own DoActive. An event at a non-looping
// clip's end fires once per play of the state. Animators advance after LateUpdate, on
// scaled time, or on real time when the controller asks for it (panels that animate in a
// pause).
// Enabling the animator again resets its parameters, its state and the values its clips
// animate, unless `keepStateOnDisable` is set.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace engine {

/// A controller field: a path under content/anim.
class AnimControllerRef : public AssetRefBase {
public:
    const char* Kind() const override { return "anim"; }
    std::shared_ptr<const AnimatorController> Get() const;

protected:
    void OnPathChanged() override { resolved_ = false; controller_.reset(); }

private:
    mutable std::shared_ptr<const AnimatorController> controller_;
    mutable bool resolved_ = false;
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    AnimControllerRef controller;
    bool keepStateOnDisable = false;
    /// Advances on real time even when the controller does not ask for it.
    bool unscaledTime = false;
    float speed = 1;

    void Fields(FieldVisitor& v) override;

    /// Uses a controller made in code (tests, tools).
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* GetController() const { return ctrl_.get(); }

    // Parameters -------------------------------------------------------------------------
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // States -----------------------------------------------------------------------------
    /// Jumps to `state` at `normalizedTime` (0..1 of its clip) and samples it at once.
    void Play(std::string_view state, float normalizedTime = 0);
    bool IsInState(std::string_view state) const;
    /// Name of the current state ("" without a controller).
    const std::string& CurrentStateName() const;
    /// Seconds played in the current state (not wrapped by loops).
    float StateTime() const { return time_; }
    /// StateTime over the clip's length (passes 1 on non-looping clips that have ended).
    float NormalizedTime() const;
    bool UsesRealTime() const;

    /// One step of `dt` seconds (the animator system calls this every frame).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Target : uint8_t { None, Transform, Active, Visual, Sprite, Text };
    struct Bound {
        const AnimCurve* curve = nullptr;
        Ref<Node> node;
        Ref<Component> component;
        Target target = Target::None;
        float defaultValue = 0;
        std::string defaultSprite;
    };
    struct StateBinding {
        std::vector<Bound> bound;
    };

    bool EnsureController();
    void Bind();
    void ResetToDefaults();
    void Enter(int state, float time);
    float ClipTimeOf(int state, float time) const;
    bool TryTransition();
    bool ExitTimeReached(float exitTime) const;
    bool FireEvents(float from, float to, bool entering);
    void Sample();
    float ClipTime() const;
    float ReadValue(const Bound& b) const;
    void WriteValue(const Bound& b, float v);
    int Param(std::string_view name, AnimParamType type, const char* call) const;

    std::shared_ptr<const AnimatorController> ctrl_;
    std::vector<uint8_t> values_;   // one per parameter
    std::vector<StateBinding> bindings_;
    bool bound_ = false;
    bool everEnabled_ = false;
    int state_ = -1;
    float time_ = 0;
    float stepFrom_ = 0;            // the state's time when the last step began
    bool entering_ = false;         // events at time 0 are still due
    int fromState_ = -1;            // the state being blended out, or -1
    float fromTime_ = 0;
    float blend_ = 1, blendDuration_ = 0;
    uint32_t entries_ = 0;          // bumped on every state entry
    int systemSlot_ = -1;
    friend class AnimatorSystem;
};

/// Advances every enabled animator after LateUpdate; one switched on during the pass is
/// posed at once and starts moving the next frame.
class AnimatorSystem final : public SceneSystem {
public:
    explicit AnimatorSystem(Scene&) {}
    void LateAdvance(float dt, float unscaledDt) override;
    void Add(Animator* a);
    void Remove(Animator* a);
    size_t Count() const { return count_; }

private:
    std::vector<Animator*> animators_;
    size_t count_ = 0;
    bool dirty_ = false;
    int iterating_ = 0;
};

}  // namespace engine
