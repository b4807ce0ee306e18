/*
 * Handles a component's enabled state, its routines and its calls by name. Enabling and disabling
 * add it to or take it off the scene's live list, while routines run in the scene's scheduler
 * under the component's id, so both work only through an attached node. Both Invoke forms end in
 * StartCoroutine, and a delayed call by name comes back through CallMethod.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() {
    // Normally unregistered by OnDisable first; never leave a freed component in the list.
    if (live_ && node_) {
        auto& live = node_->scene().live_;
        // The slot is nulled, not erased, so the indices held by other components stay right;
        // comparing the pointer keeps a stale index from clearing someone else's slot.
        if (liveIndex_ >= 0 && size_t(liveIndex_) < live.size() && live[size_t(liveIndex_)] == this)
            live[size_t(liveIndex_)] = nullptr;
        node_->scene().liveDirty_ = true;
    }
}

Scene& Component::scene() const { return node_->scene(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive node, or before Awake, only the flag changes.
    if (!node_ || !node_->activeInHierarchy() || !awake_) return;
    if (on && !live_) scene().RegisterLive(this);
    else if (!on && live_) scene().UnregisterLive(this);
}

RoutineId Component::StartCoroutine(Routine r) {
    if (!node_ || !node_->activeInHierarchy()) {
        Log::Error("Routine: cannot start on '", node_ ? node_->name() : std::string("?"), "' (", TypeName(),
                   "): the node is inactive");
        return {};
    }
    if (IsDestroying()) return {};
    return scene().routines().Start(Id(), std::move(r));
}

void Component::StopCoroutine(RoutineId id) {
    if (node_ && id) scene().routines().Stop(id);
}

void Component::StopAllCoroutines() {
    if (node_) scene().routines().StopOwner(Id());
}

namespace {
// Takes `fn` by value so the coroutine frame owns it during the wait; a reference could dangle by
// the time it resumes.
Routine InvokeAfter(float seconds, std::function<void()> fn) {
    co_await Wait::Seconds(seconds);
    fn();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, float seconds) {
    if (!fn) return {};
    return StartCoroutine(InvokeAfter(seconds, std::move(fn)));
}

RoutineId Component::Invoke(std::string_view method, float seconds) {
    const MethodTable* t = Methods();
    // Checked now, so an unknown name is reported at the call and not after the delay.
    if (!t || !t->Find(method)) {
        Log::Error(TypeName(), ": Invoke of unknown method \"", method, "\"");
        return {};
    }
    // The viewed text may be gone when the delay ends, so the lambda keeps a copy.
    std::string name(method);
    return Invoke([this, name] { CallMethod(name); }, seconds);
}

bool Component::TryCallMethod(std::string_view name, const MethodArg& arg) {
    const MethodTable* t = Methods();
    const MethodTable::Entry* e = t ? t->Find(name) : nullptr;
    if (!e) return false;
    e->fn(*this, arg);
    return true;
}

bool Component::CallMethod(std::string_view name, const MethodArg& arg) {
    if (TryCallMethod(name, arg)) return true;
    Log::Error(TypeName(), " on '", node_ ? node_->name() : std::string("?"), "': no method called \"", name, "\"");
    return false;
}

}  // namespace engine
