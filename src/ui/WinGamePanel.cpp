#include "ui/WinGamePanel.h"

#include "app/Controller.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/TextRenderer.h"
#include "game/levels/GameController.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {

WinGamePanel* WinGamePanel::Instance = nullptr;

void WinGamePanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("label", label);
    v("acceptInput", acceptInput);
}

const engine::MethodTable* WinGamePanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("OnNextLevelButton", &WinGamePanel::OnNextLevelButton)
                                                 .Add("OnClickReplayButton", &WinGamePanel::OnClickReplayButton);
    return &table;
}

void WinGamePanel::Awake() { Instance = this; }
void WinGamePanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void WinGamePanel::Active() {
    node().SetActive(true);
    shownAt_ = engine::Time::unscaledTime();
    GameController* gc = GameController::Instance;
    if (!gc) return;
    const LevelData& d = gc->selectedLevelData;
    if (PrefInfo1::Instance) PrefInfo1::Instance->SetStarOfLevel(d.level, gc->star, d.mode);
    engine::Log::Info("WinGamePanel: ", GameModeName(d.mode), " level ", d.level, " won with ", gc->star, " stars");
    if (label) {
        std::string stars;
        for (int i = 0; i < gc->star; ++i) stars += "*";
        label->text = "LEVEL " + std::to_string(d.level) + "\n" + stars + "\n<size=24>tap: next level   F5: replay</size>";
    }
}

void WinGamePanel::Deactive() { node().SetActive(false); }

void WinGamePanel::Update() {
    if (!acceptInput || engine::Time::unscaledTime() - shownAt_ < 0.3f) return;  // no accidental double tap
    if (engine::Input::KeyDown(engine::Key::F5)) OnClickReplayButton();
    else if (engine::Input::PointerUp() || engine::Input::KeyDown(engine::Key::Enter) ||
             engine::Input::KeyDown(engine::Key::Space))
        OnNextLevelButton();
}

void WinGamePanel::OnNextLevelButton() {
    Deactive();
    if (Controller::Instance) Controller::Instance->NextLevel();
}

void WinGamePanel::OnClickReplayButton() {
    Deactive();
    if (Controller::Instance) Controller::Instance->Retry();
}

}  // namespace kegloop
