/*
 * Turns a pointer press into an action that waits for the button's animation. OnPointerDown only
 * raises "Active"; the clip then calls Sfx and DoActive by name, and DoActive lowers the flag and
 * runs the derived Act. Without a usable animator, OnPointerDown does the sound and the action
 * itself. ButtonAnim's Act sends the messages bound in the scene, while the small components after
 * it work without this press cycle.
 */
#include "app/framework/PressAnimatedButton.h"

#include "audio/SoundManager.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/levels/GameController.h"

namespace kegloop {

using engine::Log;

namespace {
constexpr const char* kActive = "Active";
}

void PressAnimatedButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("anim", anim);
    v("interactable", interactable);
}

const engine::MethodTable* PressAnimatedButton::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Sfx", &PressAnimatedButton::Sfx)
                                                 .Add("DoActive", &PressAnimatedButton::DoActive);
    return &table;
}

void PressAnimatedButton::Start() {
    // A reference bound in the scene wins over the lookup.
    if (!anim) anim = GetComponent<engine::Animator>();
}

void PressAnimatedButton::OnDisable() {
    // A press cut off by its node going off is dropped: the button comes back idle and
    // takes the next press. (An animator that keeps its state would otherwise hold "Active"
    // and ignore later presses, or finish the old press on its own when shown again.)
    if (!anim || !anim->HasParameter(kActive)) return;
    anim->SetBool(kActive, false);
    // Clearing the bool does not rewind an animator that keeps its state, so it is sent back to
    // its entry state by name. The sign is tested before the cast: an entry of -1 would otherwise
    // become a huge index.
    if (const engine::AnimatorController* c = anim->GetController(); c && anim->keepStateOnDisable &&
                                                                     c->entryState >= 0 &&
                                                                     size_t(c->entryState) < c->states.size())
        anim->Play(c->states[size_t(c->entryState)].name);
}

void PressAnimatedButton::OnPointerDown(const engine::PointerEvent&) {
    // Checked only as a press starts: switching `interactable` off during the clip does not stop
    // DoActive from running the action.
    if (!interactable) return;
    // Looked up again because an animator may have been added since Start, or a press may come
    // before it.
    if (!anim) anim = GetComponent<engine::Animator>();
    if (anim && anim->HasParameter(kActive)) {
        anim->SetBool(kActive, true);
        return;
    }
    // The flag limits the log to one line per component; the sound and the action below still run
    // on each press.
    if (!warned_) {
        Log::Error(TypeName(), " on '", node().name(),
                   "': no animator with a bool \"Active\"; the action runs on pointer down");
        warned_ = true;
    }
    Sfx();
    Act();
}

void PressAnimatedButton::Sfx() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

void PressAnimatedButton::DoActive() {
    // Cleared first: the action may switch this button's node off (a panel closing).
    if (anim) anim->SetBool(kActive, false);
    Act();
}

void ButtonAnim::Fields(engine::FieldVisitor& v) {
    PressAnimatedButton::Fields(v);
    v("actions", actions);
}

// Runs the actions in list order. One without a target is logged with its index and skipped, so
// with three actions and the second unbound, the first and third still run.
void ButtonAnim::Act() {
    for (size_t i = 0; i < actions.size(); ++i) {
        const engine::ButtonAction& a = actions[i];
        engine::Node* target = a.target.Get();
        if (!target) {
            Log::Error("ButtonAnim on '", node().name(), "': action ", i, " (\"", a.method, "\") has no target node");
            continue;
        }
        // An empty argument selects the form without one, so a binding cannot pass an empty string
        // on purpose.
        if (a.arg.empty()) target->SendMessage(a.method);
        else target->SendMessage(a.method, a.arg);
    }
}

const engine::MethodTable* ButtonUI::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods()).Add("Sfx", &ButtonUI::Sfx);
    return &table;
}

void ButtonUI::Sfx() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

const engine::MethodTable* ActiveControll::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("Deactive", &ActiveControll::Deactive);
    return &table;
}

void ActiveControll::Deactive() { node().SetActive(false); }

void OnClickImg::OnPointerDown(const engine::PointerEvent&) {
    GameController* gc = GameController::Instance;
    if (gc && gc->canPress) gc->isClicked = true;
    else Log::Info("Return");
}

void OnClickImg::OnPointerUp(const engine::PointerEvent&) {
    GameController* gc = GameController::Instance;
    if (gc && gc->canPress) gc->isClicked = false;
    else Log::Info("ReturnUp");
}

void NavigationBar::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("dotImages", dotImages);
}

}  // namespace kegloop
