/*
 * Shows a lost level and leads on to a retry or, after a rewarded video, to the next level. Init
 * picks the backdrop, while Active fills in the level, shows the panel and starts the short delay
 * that Update applies to the keyboard. Both ways out hide the panel and hand over to AppShell; the
 * level's number and mode are read from GameController.
 */
#include "ui/GameOverPanel.h"

#include "app/framework/AppShell.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/effects/BackGroundManager.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "services/MasterControl.h"

namespace kegloop {

using engine::Log;

GameOverPanel* GameOverPanel::Instance = nullptr;

void GameOverPanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("replayButton", replayButton);
    v("skipButton", skipButton);
    v("levelText", levelText);
    v("bg", bg);
    v("acceptInput", acceptInput);
}

const engine::MethodTable* GameOverPanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Panel::Methods())
                                                 .Add("OnClickReplayButton", &GameOverPanel::OnClickReplayButton)
                                                 .Add("OnClickSkipButton", &GameOverPanel::OnClickSkipButton);
    return &table;
}

void GameOverPanel::Awake() { Instance = this; }
void GameOverPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameOverPanel::Active() {
    GameController* gc = GameController::Instance;
    if (levelText) levelText->SetText("Level " + std::to_string(gc ? gc->currentLevel : 0));
    node().SetActive(true);
    // Real time, so the key delay in Update runs out even while the game clock is frozen.
    shownAt_ = engine::Time::unscaledTime();
    if (AppShell::Instance) AppShell::Instance->current = screen::gameover;  // the back key's row
    if (GameUI::Instance) GameUI::Instance->Deactive();
    if (gc)
        Log::Info("GameOverPanel: ", GameModeName(gc->selectedLevelData.mode), " level ",
                  gc->selectedLevelData.level, " lost");
}

void GameOverPanel::Init() {
    GameController* gc = GameController::Instance;
    if (!bg || !gc || !BackGroundManager::Instance || BackGroundManager::Instance->backGroundSprites.empty()) {
        Log::Error("GameOverPanel: no backdrop to set (bg, level controller or background sprites missing)");
        return;
    }
    const auto& sprites = BackGroundManager::Instance->backGroundSprites;
    // Levels count from 1 and sprites from 0, wrapping round: with 10 sprites, level 23 takes
    // index 2. The max keeps a level of 0 from giving index -1.
    int i = (std::max(gc->selectedLevelData.level, 1) - 1) % int(sprites.size());
    bg->SetSprite(sprites[size_t(i)].Path());
}

void GameOverPanel::Deactive() { node().SetActive(false); }

void GameOverPanel::Update() {
    MasterControl::MakeWayForVideo(GetComponent<engine::Canvas>());  // the skip's stand-in video
    // Keys are ignored for the first 0.3 seconds, so a press still meant for the lost attempt does
    // not start a replay at once.
    if (!acceptInput || engine::Time::unscaledTime() - shownAt_ < 0.3f) return;
    if (engine::Input::KeyDown(engine::Key::Enter) || engine::Input::KeyDown(engine::Key::Space) ||
        engine::Input::KeyDown(engine::Key::F5))
        OnClickReplayButton();
}

// Shared by the button, the keys in Update and OnBack.
void GameOverPanel::OnClickReplayButton() {
    if (AppShell::Instance) AppShell::Instance->Retry();
    Deactive();
}

void GameOverPanel::OnClickSkipButton() {
    if (!MasterControl::Instance) {
        Log::Error("GameOverPanel: no MasterControl in the scene; the skip is refused");
        return;
    }
    // The panel may be gone by the time the video reports, so the callback holds a Ref and checks
    // it instead of using a bare this. Without a reward it does nothing, and the panel stays open
    // for a replay.
    engine::Ref<GameOverPanel> self(this);
    MasterControl::Instance->ShowRewardedAd([self](bool rewarded, bool) {
        if (GameOverPanel* panel = self.Get(); panel && rewarded) panel->OnRewardedSkip();
    });
}

// The order matters: the skip is recorded while GameController still holds the lost level, then
// the panel goes, and only then does AppShell move on.
void GameOverPanel::OnRewardedSkip() {
    GameController* gc = GameController::Instance;
    if (AppShell::Instance) AppShell::Instance->SetRewardUser();
    // Counted as the HUD's skip counts it: a level skipped here is as finished as one
    // skipped during play.
    if (gc) GameUI::RecordSkip(gc->currentLevel, gc->selectedLevelData.mode);
    Deactive();
    if (AppShell::Instance) AppShell::Instance->NextLevelAfterSkip();
}

}  // namespace kegloop
