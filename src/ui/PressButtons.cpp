#include "ui/PressButtons.h"

#include "app/Controller.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "ui/GameOverPanel.h"
#include "ui/WinGamePanel.h"

namespace kegloop {

using engine::Log;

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
    if (!anim) anim = GetComponent<engine::Animator>();
}

void PressAnimatedButton::OnPointerDown(const engine::PointerEvent&) {
    if (!interactable) return;
    if (!anim) anim = GetComponent<engine::Animator>();
    if (anim && anim->HasParameter("Active")) {
        anim->SetBool("Active", true);
        return;
    }
    if (!warned_) {
        Log::Error(TypeName(), " on '", node().name(),
                   "': no animator with a bool \"Active\"; the action runs on pointer down");
        warned_ = true;
    }
    Sfx();
    Act();
}

void PressAnimatedButton::Sfx() {
    // The button sound comes with the sound manager's named sounds.
}

void PressAnimatedButton::DoActive() {
    // Cleared first: the action may switch this button's node off (a panel closing).
    if (anim) anim->SetBool("Active", false);
    Act();
}

void ButtonAnim::Fields(engine::FieldVisitor& v) {
    PressAnimatedButton::Fields(v);
    v("actions", actions);
}

void ButtonAnim::Act() {
    for (size_t i = 0; i < actions.size(); ++i) {
        const engine::ButtonAction& a = actions[i];
        engine::Node* target = a.target.Get();
        if (!target) {
            Log::Error("ButtonAnim on '", node().name(), "': action ", i, " (\"", a.method, "\") has no target node");
            continue;
        }
        if (a.arg.empty()) target->SendMessage(a.method);
        else target->SendMessage(a.method, a.arg);
    }
}

void ReplayIG::Act() {
    if (Controller::Instance) Controller::Instance->Retry();
}

void ReplayBtn::Act() {
    if (GameOverPanel::Instance) GameOverPanel::Instance->OnClickReplayButton();
}

void SkipButton::Act() {
    if (GameOverPanel::Instance) GameOverPanel::Instance->OnClickSkipButton();
}

void ReplayWinGame::Act() {
    if (WinGamePanel::Instance) WinGamePanel::Instance->OnClickReplayButton();
}

void NextLevelWin::Act() {
    if (WinGamePanel::Instance) WinGamePanel::Instance->OnNextLevelButton();
}

}  // namespace kegloop
