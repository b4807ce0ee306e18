/*
 * Runs a controller's state machine on a node and writes the sampled clip values to that node, its
 * descendants and their components. Each frame AnimatorSystem::LateAdvance calls Advance on the
 * enabled animators, which takes at most one transition, moves the clock, fires events and then
 * samples. Bind must run before the first write, because it records the values that
 * ResetToDefaults later restores. Events and activity changes can call back into the animator, so
 * Enter counts up `entries_`, and code that has called out compares the count before it goes on.
 * State time runs on past the clip's end and is wrapped or clamped only for sampling.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatedVisual.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace engine {

namespace {
constexpr int kMaxLapsPerStep = 16;  // a long hitch on a short loop fires at most this many laps
// CurrentStateName returns a reference, so the "no state" answer needs a string that outlives the
// call.
const std::string kNoState;
}  // namespace

std::shared_ptr<const AnimatorController> AnimControllerRef::Get() const {
    if (!resolved_) {
        // Set before the load, so a controller that fails to load is not asked for again on every
        // step; the null result is kept.
        resolved_ = true;
        controller_ = path_.empty() ? nullptr : AnimatorControllers::Get(path_);
    }
    return controller_;
}

void Animator::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("controller", controller);
    v("keepStateOnDisable", keepStateOnDisable);
    v("unscaledTime", unscaledTime);
    v("speed", speed);
}

void Animator::Awake() { scene().System<AnimatorSystem>(); }

void Animator::OnEnable() {
    // The first enable skips this, as EnsureController enters the entry state itself. On later
    // ones the pose, parameters and state start over, unless keepStateOnDisable asks to carry on
    // where the animator stopped.
    if (everEnabled_ && !keepStateOnDisable && ctrl_) {
        ResetToDefaults();
        values_.assign(ctrl_->parameters.size(), 0);
        for (size_t i = 0; i < ctrl_->parameters.size(); ++i) values_[i] = ctrl_->parameters[i].defaultValue;
        Enter(ctrl_->entryState, 0);
    }
    everEnabled_ = true;
    scene().System<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    // The lookup can come back null, and then there is no list to leave.
    if (auto* s = scene().FindSystem<AnimatorSystem>()) s->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    // Defaults go back first, while the old controller is still held: the bindings point straight
    // at curves inside its clips.
    if (bound_) ResetToDefaults();
    ctrl_ = std::move(c);
    bound_ = false;
    bindings_.clear();
    // A negative state makes EnsureController fill the parameters and enter the entry state of the
    // new controller. Given null, it falls back to the `controller` reference.
    state_ = -1;
    EnsureController();
}

// Loads the controller on first use and enters its entry state, so callers need not wait for the
// first step. True means that there is at least one state, that `values_` matches the parameters
// and that `state_` is set; the other methods index on the strength of that.
bool Animator::EnsureController() {
    if (!ctrl_) {
        if (controller.Empty()) return false;
        ctrl_ = controller.Get();
        if (!ctrl_) return false;
    }
    if (state_ < 0 && !ctrl_->states.empty()) {
        values_.assign(ctrl_->parameters.size(), 0);
        for (size_t i = 0; i < ctrl_->parameters.size(); ++i) values_[i] = ctrl_->parameters[i].defaultValue;
        Enter(ctrl_->entryState, 0);  // bound on the first step, so defaults are the values then
    }
    return !ctrl_->states.empty();
}

bool Animator::UsesRealTime() const { return unscaledTime || (ctrl_ && ctrl_->realTime); }

// Parameters ---------------------------------------------------------------------------

int Animator::Param(std::string_view name, AnimParamType type, const char* call) const {
    // Getters are const but may be the first call to need the controller, hence the cast. Once
    // this succeeds, a returned index is valid for `values_` as well.
    if (!const_cast<Animator*>(this)->EnsureController()) {
        Log::Warning("Animator on '", node().name(), "': ", call, "(\"", name, "\") without a controller");
        return -1;
    }
    int i = ctrl_->FindParam(name);
    if (i < 0) {
        Log::Warning("Animator on '", node().name(), "': parameter \"", name, "\" does not exist in ", ctrl_->name,
                     "; add it under \"parameters\"");
        return -1;
    }
    if (ctrl_->parameters[size_t(i)].type != type) {
        Log::Warning("Animator on '", node().name(), "': ", call, "(\"", name, "\") on a ",
                     type == AnimParamType::Bool ? "trigger" : "bool", " parameter");
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Param(name, AnimParamType::Bool, "SetBool");
    if (i >= 0) values_[size_t(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimParamType::Bool, "GetBool");
    return i >= 0 && values_[size_t(i)];
}

// The trigger stays set over any number of steps until a transition that tests it is taken or
// ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    int i = Param(name, AnimParamType::Trigger, "SetTrigger");
    if (i >= 0) values_[size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Param(name, AnimParamType::Trigger, "ResetTrigger");
    if (i >= 0) values_[size_t(i)] = 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return const_cast<Animator*>(this)->EnsureController() && ctrl_->FindParam(name) >= 0;
}

// States -------------------------------------------------------------------------------

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureController()) {
        Log::Warning("Animator on '", node().name(), "': Play(\"", state, "\") without a controller");
        return;
    }
    int i = ctrl_->FindState(state);
    if (i < 0) {
        Log::Warning("Animator on '", node().name(), "': no state \"", state, "\" in ", ctrl_->name);
        return;
    }
    const AnimationClip* clip = ctrl_->states[size_t(i)].clip.get();
    // The share of the clip is clamped to 0..1 and turned into seconds: 0.5 of a 2 s clip starts
    // at 1 s. Enter clears any running blend, so Play always cuts.
    Enter(i, clip ? Mathf::Clamp01(normalizedTime) * clip->length : 0);
    // Poses the node at once instead of leaving the old pose until the next step.
    Sample();
}

bool Animator::IsInState(std::string_view s) const {
    return ctrl_ && state_ >= 0 && ctrl_->states[size_t(state_)].name == s;
}

const std::string& Animator::CurrentStateName() const {
    return ctrl_ && state_ >= 0 ? ctrl_->states[size_t(state_)].name : kNoState;
}

// Not clamped: 2.5 means two and a half laps of a looping clip, and a finished one-shot goes on
// past 1. A state without a clip, or with one of zero length, counts as finished and returns 1.
float Animator::NormalizedTime() const {
    if (!ctrl_ || state_ < 0) return 0;
    const AnimationClip* clip = ctrl_->states[size_t(state_)].clip.get();
    if (!clip || clip->length <= 0) return 1;
    return time_ / clip->length;
}

// Every state change goes through here. It ends any blend, so TryTransition sets up its own
// afterwards.
void Animator::Enter(int state, float time) {
    fromState_ = -1;
    blend_ = 1;
    state_ = state;
    time_ = time;
    // An empty last step keeps ExitTimeReached from seeing a lap point crossed in the state just
    // left.
    stepFrom_ = time;
    entering_ = true;
    // Counts even when the same state is entered again, which comparing `state_` would miss.
    ++entries_;
}

// Turns running state time into a time inside the clip. At 5 s a 2 s clip gives 1 s if it loops
// and 2 s if not.
float Animator::ClipTimeOf(int state, float time) const {
    const AnimationClip* clip = ctrl_->states[size_t(state)].clip.get();
    if (!clip || clip->length <= 0) return 0;
    if (clip->loop) return std::fmod(time, clip->length);
    return std::min(time, clip->length);
}

float Animator::ClipTime() const { return ClipTimeOf(state_, time_); }

// A non-looping clip has reached an exit time once it has played that share of its
// length. A looping one reaches it at that point of every lap: only when the last step
// passed it, so a condition that comes true mid-lap waits for the lap's point.
bool Animator::ExitTimeReached(float exitTime) const {
    const AnimationClip* clip = ctrl_->states[size_t(state_)].clip.get();
    if (!clip || !clip->loop || clip->length <= 0 || exitTime <= 0 || exitTime > 1) return NormalizedTime() >= exitTime;
    const float len = clip->length, at = exitTime * len;
    // Compares how many times the lap's point had been passed before and after the last step. With
    // a 2 s clip and exit time 0.5 the point is at 1 s, 3 s and so on: a step from 2.9 to 3.1 goes
    // from floor(0.95) = 0 to floor(1.05) = 1, so it counts.
    return std::floor((time_ - at) / len) > std::floor((stepFrom_ - at) / len);
}

bool Animator::TryTransition() {
    // The first transition that fits wins, so their order in the controller is their priority. A
    // negative `from` matches whatever state is current.
    for (const AnimTransition& t : ctrl_->transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        // Without this, a from-anywhere transition whose bool stays true would restart its own
        // target on every step.
        if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) continue;
        bool ok = true;
        for (const AnimCondition& c : t.conditions)
            if (bool(values_[size_t(c.param)]) != c.value) { ok = false; break; }
        if (!ok) continue;
        if (t.hasExitTime && !ExitTimeReached(t.exitTime)) continue;
        // Triggers are used up only here, once the exit time has passed too; one that is still
        // waiting for its exit time stays set.
        for (const AnimCondition& c : t.conditions)
            if (ctrl_->parameters[size_t(c.param)].type == AnimParamType::Trigger) values_[size_t(c.param)] = 0;
        int from = state_;
        float fromTime = time_;
        Enter(t.to, 0);
        // Must follow Enter, which clears the blend. A transition to the same state restarts it
        // without blending, since there is no second state to mix with.
        if (t.duration > 0 && from != t.to) {
            fromState_ = from;
            fromTime_ = fromTime;
            blend_ = 0;
            blendDuration_ = t.duration;
        }
        return true;
    }
    return false;
}

// Calls the events whose times lie in (from, to] of the state's unwrapped time (with
// `entering`, also those at `from`). False when an event changed the animator's state or
// switched it off: the rest of this step is dropped.
bool Animator::FireEvents(float from, float to, bool entering) {
    const AnimationClip* clip = ctrl_->states[size_t(state_)].clip.get();
    if (!clip || clip->events.empty()) return true;
    // A message can run code that calls Play on this animator. The count taken here shows that
    // after each call, before `clip` is touched again.
    const uint32_t entries = entries_;
    const float len = clip->length;
    const bool loop = clip->loop && len > 0;
    // A one-shot clip stops at its end: an event exactly at the length still fires, and once
    // `from` has reached the length the window is empty.
    if (!loop) to = std::min(to, len);
    int firstLap = loop ? int(std::floor(from / len)) : 0;
    int lastLap = loop ? int(std::floor(to / len)) : 0;
    lastLap = std::min(lastLap, firstLap + kMaxLapsPerStep);
    for (int lap = firstLap; lap <= lastLap; ++lap) {
        float base = float(lap) * len;
        // The window is shifted into each lap's own time. For a 2 s loop stepping from 1.5 to 4.5,
        // an event at 0.2 misses lap 0 (1.5 to 4.5), then fires in lap 1 (-0.5 to 2.5) and in lap
        // 2 (-2.5 to 0.5).
        float a = from - base, b = to - base;
        for (const AnimEvent& e : clip->events) {
            bool due = (e.time > a || (entering && lap == firstLap && e.time >= a)) && e.time <= b;
            if (!due) continue;
            node().SendMessage(e.function, e.arg);
            if (entries_ != entries || !IsActiveAndEnabled() || IsDestroying()) return false;
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!EnsureController()) return;
    if (!bound_) Bind();
    // Runs before the clock moves, so parameters set since the last step take effect now and the
    // exit time is judged on the step that was last shown.
    TryTransition();
    const AnimState& st = ctrl_->states[size_t(state_)];
    float from = time_;
    time_ += dt * st.speed * speed;
    stepFrom_ = from;
    // The state being left plays on while it fades. The blend grows with plain `dt`, untouched by
    // either speed: a 0.25 s transition gains 0.2 per 0.05 s step.
    if (fromState_ >= 0) {
        fromTime_ += dt * ctrl_->states[size_t(fromState_)].speed * speed;
        blend_ += dt / blendDuration_;
        if (blend_ >= 1) {
            blend_ = 1;
            fromState_ = -1;
        }
    }
    // Copied and cleared before events fire. A handler that calls Play sets the flag again for its
    // new state, and clearing it afterwards would lose that state's events at its start time.
    bool entering = entering_;
    entering_ = false;
    if (!FireEvents(from, time_, entering)) return;
    Sample();
}

// Binding and sampling -----------------------------------------------------------------

void Animator::Bind() {
    bound_ = true;
    // One list per state, with the same index as the controller's states. All states are bound in
    // one pass, so defaults are read before any of them has written a value.
    bindings_.assign(ctrl_->states.size(), {});
    for (size_t s = 0; s < ctrl_->states.size(); ++s) {
        const AnimationClip* clip = ctrl_->states[s].clip.get();
        if (!clip) continue;
        for (const AnimCurve& c : clip->curves) {
            Bound b;
            // A bare pointer into the clip, good only while the controller keeps that clip;
            // SetController clears the bindings for this reason.
            b.curve = &c;
            Node* n = c.path.empty() ? &node() : node().Find(c.path);
            if (!n) {
                Log::Warning("Animator on '", node().name(), "': clip ", clip->name, " animates \"", c.path,
                             "\", which is not below this node");
                continue;
            }
            b.node = n;
            switch (c.property) {
            case AnimProperty::Active: b.target = Target::Active; break;
            case AnimProperty::PositionX: case AnimProperty::PositionY: case AnimProperty::PositionZ:
            case AnimProperty::Rotation: case AnimProperty::ScaleX: case AnimProperty::ScaleY:
            case AnimProperty::ScaleZ: b.target = Target::Transform; break;
            default: {
                // Takes the first component that fits, in component order, narrowed by type name
                // if the curve gives one. A text renderer is passed over for sprite curves because
                // it has no sprite to set.
                for (auto& comp : n->components()) {
                    if (!c.component.empty() && c.component != comp->TypeName()) continue;
                    Target t = Target::None;
                    if (dynamic_cast<AnimatedVisual*>(comp.get())) t = Target::Visual;
                    else if (dynamic_cast<SpriteRenderer*>(comp.get())) t = Target::Sprite;
                    else if (dynamic_cast<TextRenderer*>(comp.get()) && c.property != AnimProperty::Sprite) t = Target::Text;
                    if (t == Target::None) continue;
                    b.target = t;
                    b.component = comp.get();
                    break;
                }
                if (b.target == Target::None) {
                    Log::Warning("Animator on '", node().name(), "': clip ", clip->name, " animates colour or sprite on '",
                                 n->name(), "', which has no ", c.component.empty() ? "renderer or UI graphic" : c.component);
                    // Moves on to the next curve, so one without a target is never added to the
                    // list.
                    continue;
                }
            }
            }
            b.defaultValue = ReadValue(b);
            // ReadValue yields only numbers and returns 0 for a sprite, so the original path is
            // kept separately.
            if (c.property == AnimProperty::Sprite) {
                if (b.target == Target::Visual)
                    b.defaultSprite = dynamic_cast<AnimatedVisual*>(b.component.Get())->AnimatedSprite();
                else if (b.target == Target::Sprite)
                    b.defaultSprite = static_cast<SpriteRenderer*>(b.component.Get())->sprite.Path();
            }
            bindings_[s].bound.push_back(std::move(b));
        }
    }
}

// Several states may hold the same property, but all read the same default in one Bind pass, so
// the order of writing back does not matter.
void Animator::ResetToDefaults() {
    for (StateBinding& sb : bindings_)
        for (Bound& b : sb.bound) {
            // The default path need not be among the curve's strings, so it can't go through
            // WriteValue, which takes an index.
            if (b.curve->property == AnimProperty::Sprite) {
                if (b.target == Target::Visual) {
                    if (auto* v = dynamic_cast<AnimatedVisual*>(b.component.Get())) v->SetAnimatedSprite(b.defaultSprite);
                } else if (b.target == Target::Sprite) {
                    auto* r = static_cast<SpriteRenderer*>(b.component.Get());
                    if (r && r->sprite.Path() != b.defaultSprite) r->sprite.SetPath(b.defaultSprite);
                }
                continue;
            }
            WriteValue(b, b.defaultValue);
        }
}

// A node or component that has since gone reads as 0. ColorA and Alpha both read the alpha
// channel.
float Animator::ReadValue(const Bound& b) const {
    Node* n = b.node.Get();
    if (!n) return 0;
    AnimProperty p = b.curve->property;
    switch (b.target) {
    case Target::Active: return n->activeSelf() ? 1.0f : 0.0f;
    case Target::Transform:
        switch (p) {
        case AnimProperty::PositionX: return n->localPosition().x;
        case AnimProperty::PositionY: return n->localPosition().y;
        case AnimProperty::PositionZ: return n->localPosition().z;
        case AnimProperty::Rotation: return n->localRotation();
        case AnimProperty::ScaleX: return n->localScale().x;
        case AnimProperty::ScaleY: return n->localScale().y;
        default: return n->localScale().z;
        }
    default: break;
    }
    Color c;
    Component* comp = b.component.Get();
    if (!comp) return 0;
    if (b.target == Target::Visual) c = dynamic_cast<AnimatedVisual*>(comp)->AnimatedColor();
    else if (b.target == Target::Sprite) c = static_cast<SpriteRenderer*>(comp)->color;
    else if (b.target == Target::Text) c = static_cast<TextRenderer*>(comp)->color;
    switch (p) {
    case AnimProperty::ColorR: return c.r;
    case AnimProperty::ColorG: return c.g;
    case AnimProperty::ColorB: return c.b;
    case AnimProperty::ColorA: case AnimProperty::Alpha: return c.a;
    default: return 0;
    }
}

// Does nothing when the node or component has gone, so bindings may outlive what they drive.
void Animator::WriteValue(const Bound& b, float v) {
    Node* n = b.node.Get();
    if (!n) return;
    AnimProperty p = b.curve->property;
    if (b.target == Target::Active) {
        bool on = v > 0.5f;
        if (n->activeSelf() != on) n->SetActive(on);
        return;
    }
    if (b.target == Target::Transform) {
        // The whole vector is read and one axis replaced, which leaves axes without a curve as
        // other code set them.
        Vec3 pos = n->localPosition(), scale = n->localScale();
        switch (p) {
        case AnimProperty::PositionX: pos.x = v; n->SetLocalPosition(pos); break;
        case AnimProperty::PositionY: pos.y = v; n->SetLocalPosition(pos); break;
        case AnimProperty::PositionZ: pos.z = v; n->SetLocalPosition(pos); break;
        case AnimProperty::Rotation: n->SetLocalRotation(v); break;
        case AnimProperty::ScaleX: scale.x = v; n->SetLocalScale(scale); break;
        case AnimProperty::ScaleY: scale.y = v; n->SetLocalScale(scale); break;
        default: scale.z = v; n->SetLocalScale(scale); break;
        }
        return;
    }
    Component* comp = b.component.Get();
    if (!comp) return;
    if (p == AnimProperty::Sprite) {
        const auto& strings = b.curve->strings;
        size_t i = size_t(std::max(0.0f, v));
        // The curve's value is an index into its own strings; one past the end leaves the sprite
        // as it is.
        if (i >= strings.size()) return;
        if (b.target == Target::Visual) {
            auto* vis = dynamic_cast<AnimatedVisual*>(comp);
            // Sampling runs every step, so the path is set only when it differs from the current
            // one.
            if (vis->AnimatedSprite() != strings[i]) vis->SetAnimatedSprite(strings[i]);
        } else if (b.target == Target::Sprite) {
            auto* r = static_cast<SpriteRenderer*>(comp);
            if (r->sprite.Path() != strings[i]) r->sprite.SetPath(strings[i]);
        }
        return;
    }
    // Sprite and text renderers are changed in place through `direct`. A visual offers only a
    // getter and a setter, so its colour is copied, one channel is changed and the whole is set
    // back, which keeps the other channels.
    Color* direct = nullptr;
    Color c;
    if (b.target == Target::Visual) c = dynamic_cast<AnimatedVisual*>(comp)->AnimatedColor();
    else if (b.target == Target::Sprite) direct = &static_cast<SpriteRenderer*>(comp)->color;
    else if (b.target == Target::Text) direct = &static_cast<TextRenderer*>(comp)->color;
    Color& out = direct ? *direct : c;
    switch (p) {
    case AnimProperty::ColorR: out.r = v; break;
    case AnimProperty::ColorG: out.g = v; break;
    case AnimProperty::ColorB: out.b = v; break;
    default: out.a = v; break;
    }
    if (!direct) dynamic_cast<AnimatedVisual*>(comp)->SetAnimatedColor(c);
}

void Animator::Sample() {
    // Play can get here before the first Advance has bound anything.
    if (!bound_) Bind();
    if (state_ < 0 || size_t(state_) >= bindings_.size()) return;
    float t = ClipTime();
    const uint32_t entries = entries_;
    const bool blending = fromState_ >= 0 && blend_ < 1;
    const float fromT = blending ? ClipTimeOf(fromState_, fromTime_) : 0;
    for (const Bound& b : bindings_[size_t(state_)].bound) {
        float v = b.curve->Sample(t);
        // Activity and sprites take the new state's value from the first blended step, as there is
        // nothing halfway between two of them.
        if (blending && !b.curve->Discrete()) {
            // The same property of the same target in the state being left.
            for (const Bound& o : bindings_[size_t(fromState_)].bound) {
                // A match needs the same property, node and component. If the state being left has
                // none, the new value is written at full weight.
                if (o.curve->property != b.curve->property || o.node.Id() != b.node.Id() ||
                    o.component.Id() != b.component.Id())
                    continue;
                float w = blend_;
                // With 10 in the old state, 20 in the new one and a blend of 0.25, this gives 10 *
                // 0.75 + 20 * 0.25 = 12.5.
                v = o.curve->Sample(fromT) * (1 - w) + v * w;
                break;
            }
        }
        WriteValue(b, v);
        if (entries_ != entries) return;  // a node it switched on played another state
    }
}

// System -------------------------------------------------------------------------------

void AnimatorSystem::Add(Animator* a) {
    if (a->systemSlot_ >= 0) return;
    a->systemSlot_ = int(animators_.size());
    animators_.push_back(a);
    ++count_;
}

void AnimatorSystem::Remove(Animator* a) {
    if (a->systemSlot_ < 0) return;
    // The slot is emptied, not erased: a pass may be walking the list, and erasing would shift the
    // slots that other animators remember. LateAdvance closes the gaps later.
    animators_[size_t(a->systemSlot_)] = nullptr;
    a->systemSlot_ = -1;
    --count_;
    dirty_ = true;
}

void AnimatorSystem::LateAdvance(float dt, float unscaledDt) {
    ++iterating_;
    // The count is fixed here, so animators added during the pass are left to the second loop,
    // which advances them by 0 seconds.
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        // Read afresh from the list on each turn, because an earlier animator's events may have
        // emptied this slot or made the vector grow and move.
        Animator* a = animators_[i];
        if (a) a->Advance(a->UsesRealTime() ? unscaledDt : dt);
    }
    // Animators switched on by an event of this pass (a button's DoActive opening a popup)
    // take their first pose now: drawn unposed, the popup would flash at full size for a frame.
    for (size_t i = n; i < animators_.size() && i < n + 4096; ++i)
        if (Animator* a = animators_[i]) a->Advance(0);
    --iterating_;
    // Only the outermost pass closes gaps; a nested one would move entries under the loop that is
    // still running.
    if (!dirty_ || iterating_) return;
    dirty_ = false;
    size_t w = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        // Survivors keep their order and learn their new slot: A, empty, C becomes A, C, and C's
        // slot goes from 2 to 1.
        a->systemSlot_ = int(w);
        animators_[w++] = a;
    }
    animators_.resize(w);
}

}  // namespace engine
