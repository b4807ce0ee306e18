/*
 * Turns pointer events into a pressed state, a tint and click actions. Each change of state goes
 * through ApplyTint, and a pointer click takes the same path as a call to Click from code.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::ApplyTint() {
    Graphic* g = Target();
    if (!g) return;
    // Disabled outranks pressed; white multiplies by one and so brings back the graphic's own
    // colour.
    g->stateTint = !interactable ? disabledTint : pressed_ ? pressedTint : Color::White();
}

void Button::Start() { ApplyTint(); }

void Button::OnDisable() {
    // A press must not outlive the disabling, or the button would still look held when enabled
    // again.
    pressed_ = false;
    ApplyTint();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    if (!on) pressed_ = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    for (size_t i = 0; i < onClick.size(); ++i)
        if (onClick[i]) onClick[i]();
    for (size_t i = 0; i < actions.size(); ++i) {
        const ButtonAction& a = actions[i];
        Node* target = a.target.Get();
        if (!target) {
            Log::Error("Button on '", node().name(), "': action ", i, " (\"", a.method, "\") has no target node");
            // One unbound action does not stop those after it.
            continue;
        }
        if (a.arg.empty()) target->SendMessage(a.method);
        else target->SendMessage(a.method, a.arg);
    }
}

}  // namespace engine
