/*
 * Counts the continue offer down and hands a refusal to the caller's callback. SetUp stores the
 * callback and restarts the bar, Update runs it down, and a timeout or a tap on decline goes
 * through Answer and then ClosePanel. Continue only stops the clock and logs: it neither calls the
 * callback nor closes the panel.
 */
#include "ui/ContinuePanel.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "services/FireBaseManager.h"

namespace kegloop {

void ContinuePanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("progressImg", progressImg);
    v("noBtn", noBtn);
}

const engine::MethodTable* ContinuePanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("Continue", &ContinuePanel::Continue)
                                                 .Add("NoThankClick", &ContinuePanel::NoThankClick);
    return &table;
}

void ContinuePanel::SetUp(std::function<void(bool)> cb) {
    active = true;
    callback = std::move(cb);
    timer = kSeconds;
    if (noBtn) noBtn->SetActive(false);
    if (progressImg) progressImg->fillAmount = 1;
    Active();
}

void ContinuePanel::Update() {
    if (!active) return;
    if (timer > 0) {
        timer -= engine::Time::deltaTime();
        // With 3 of the 5 seconds left the bar stands at 0.6 and the decline button appears; max
        // keeps the last frame from going below 0.
        if (progressImg) progressImg->fillAmount = std::max(timer, 0.0f) / kSeconds;
        // The decline button comes once the first seconds are over, not in the first frame.
        if (timer <= kSeconds - kNoButtonAfter && noBtn && !noBtn->activeSelf()) noBtn->SetActive(true);
    }
    if (timer <= 0) {
        active = false;
        Answer(false);
        ClosePanel();
    }
}

// Empties the member before the call, so a second answer does nothing and the callback may install
// a new one while it runs.
void ContinuePanel::Answer(bool value) {
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(value);
}

void ContinuePanel::Continue() {
    active = false;
    FireBaseManager::LogEvent("continue_reward_click");
}

void ContinuePanel::NoThankClick() {
    active = false;
    Answer(false);
    ClosePanel();
}

void ContinuePanel::ClosePanel() { node().SetActive(false); }

}  // namespace kegloop
