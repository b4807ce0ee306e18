#include "ui/GameOverPanel.h"

#include "app/Controller.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/TextRenderer.h"
#include "game/levels/GameController.h"

namespace kegloop {

GameOverPanel* GameOverPanel::Instance = nullptr;

void GameOverPanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("label", label);
    v("acceptInput", acceptInput);
}

const engine::MethodTable* GameOverPanel::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("OnClickReplayButton", &GameOverPanel::OnClickReplayButton);
    return &table;
}

void GameOverPanel::Awake() { Instance = this; }
void GameOverPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameOverPanel::Active() {
    node().SetActive(true);
    shownAt_ = engine::Time::unscaledTime();
    if (GameController* gc = GameController::Instance)
        engine::Log::Info("GameOverPanel: ", GameModeName(gc->selectedLevelData.mode), " level ",
                          gc->selectedLevelData.level, " lost");
    if (label) label->text = "GAME OVER\n<size=24>tap: replay</size>";
}

void GameOverPanel::Deactive() { node().SetActive(false); }

void GameOverPanel::Update() {
    if (!acceptInput || engine::Time::unscaledTime() - shownAt_ < 0.3f) return;
    if (engine::Input::PointerUp() || engine::Input::KeyDown(engine::Key::Enter) ||
        engine::Input::KeyDown(engine::Key::Space) || engine::Input::KeyDown(engine::Key::F5))
        OnClickReplayButton();
}

void GameOverPanel::OnClickReplayButton() {
    Deactive();
    if (Controller::Instance) Controller::Instance->Retry();
}

}  // namespace kegloop
