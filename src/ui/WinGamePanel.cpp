#include "ui/WinGamePanel.h"

#include "app/framework/AppShell.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/effects/BackGroundManager.h"
#include "game/effects/EffectManager.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelMap.h"
#include "persistence/PrefInfo1.h"
#include "ui/StarImgWinGame.h"

namespace kegloop {

using engine::Log;

WinGamePanel* WinGamePanel::Instance = nullptr;

void WinGamePanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("bg", bg);
    v("nextLevelButton", nextLevelButton);
    v("completedUI", completedUI);
    v("levelText", levelText);
    v("congratText", congratText);
    v("nextText", nextText);
    v("stars", stars);
    v("congrats", congrats);
    v("acceptInput", acceptInput);
    v("tapGuard", tapGuard);
}

const engine::MethodTable* WinGamePanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("OnNextLevelButton", &WinGamePanel::OnNextLevelButton)
                                                 .Add("OnClickReplayButton", &WinGamePanel::OnClickReplayButton)
                                                 .Add("ActiveAnim", &WinGamePanel::ActiveAnim);
    return &table;
}

void WinGamePanel::Awake() { Instance = this; }
void WinGamePanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string WinGamePanel::LevelTitle(const LevelData& d) {
    std::string level = "LEVEL " + std::to_string(d.level);
    switch (d.mode) {
        case GameMode::Challenge: return "HARDEST CHALLENGE\n" + level;
        case GameMode::Time: return "HURRY UP! CHALLENGE\n" + level;
        case GameMode::Limit: return "LIMIT CHALLENGE\n" + level;
        default: return level;
    }
}

void WinGamePanel::Active() {
    Init();
    GameController* gc = GameController::Instance;
    if (gc && gc->levelMap) gc->levelMap->HideLevel();
    node().SetActive(true);
    if (AppShell::Instance) AppShell::Instance->current = screen::win;  // the back key's row
    shownAt_ = engine::Time::unscaledTime();
    if (GameUI::Instance) GameUI::Instance->Deactive();
    if (nextLevelButton) {
        nextLevelButton->SetActive(false);
        StartCoroutine(ShowNextButton(earnedCoin != 0 ? 1.4f : 0.7f));
    }
}

void WinGamePanel::Init() { SetUp(); }

void WinGamePanel::SetUp() {
    GameController* gc = GameController::Instance;
    if (nextText) nextText->SetText(gc && gc->isReplaying ? "PLAY RANDOM LEVEL" : "NEXT LEVEL");
    if (congratText && !congrats.empty())
        congratText->SetText(congrats[size_t(engine::Random::Range(0, int(congrats.size())))]);
    if (!gc) {
        Log::Error("WinGamePanel: no GameController in the scene; nothing to show");
        return;
    }
    const LevelData& d = gc->selectedLevelData;
    if (bg && BackGroundManager::Instance && !BackGroundManager::Instance->backGroundSprites.empty()) {
        const auto& sprites = BackGroundManager::Instance->backGroundSprites;
        int i = (std::max(d.level, 1) - 1) % int(sprites.size());
        bg->SetSprite(sprites[size_t(i)].Path());
    }
    if (PrefInfo1::Instance) PrefInfo1::Instance->SetStarOfLevel(d.level, gc->star, d.mode);
    Log::Info("WinGamePanel: ", GameModeName(d.mode), " level ", d.level, " won with ", gc->star, " stars");
    ActiveAnim();
    if (levelText) levelText->SetText(LevelTitle(d));
}

void WinGamePanel::ActiveAnim() {
    if (completedUI) completedUI->SetActive(true);
    for (auto& s : stars)
        if (s) s->ResetStar();
    if (!stars.empty() && stars[0]) stars[0]->node().SetActive(true);
}

void WinGamePanel::DisplayCoin(int) {
    if (GameController* gc = GameController::Instance; gc && PrefInfo1::Instance)
        PrefInfo1::Instance->SetStarOfLevel(gc->selectedLevelData.level, gc->star, gc->selectedLevelData.mode);
}

engine::Routine WinGamePanel::ShowNextButton(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    if (nextLevelButton) nextLevelButton->SetActive(true);
}

void WinGamePanel::Deactive() {
    StopAllCoroutines();
    if (EffectManager::Instance) EffectManager::Instance->StopFirework();
    if (completedUI) completedUI->SetActive(false);
    earnedCoin = 0;
    node().SetActive(false);
}

void WinGamePanel::Update() {
    if (!acceptInput || engine::Time::unscaledTime() - shownAt_ < tapGuard) return;
    if (engine::Input::KeyDown(engine::Key::F5)) OnClickReplayButton();
    else if (engine::Input::KeyDown(engine::Key::Enter) || engine::Input::KeyDown(engine::Key::Space))
        OnNextLevelButton();
}

void WinGamePanel::OnNextLevelButton() {
    if (GameController::Instance) GameController::Instance->StopCorou();
    if (AppShell::Instance) AppShell::Instance->NextLevel();
    Deactive();
}

void WinGamePanel::OnClickReplayButton() {
    if (AppShell::Instance) AppShell::Instance->Retry();
    Deactive();
}

}  // namespace kegloop
