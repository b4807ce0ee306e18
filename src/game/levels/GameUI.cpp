/*
 * Mirrors the current level map on the HUD and runs the rewarded skip. SetUp fills the texts and
 * builds the ball icons for an attempt; Update then polls the map that GameController holds and
 * repaints when a count has changed. The shown values are cached for that comparison and must be
 * reset whenever the icons are rebuilt. A skip raises the controller's isWaiting, asks for a video
 * and then either records the skip and moves on or lowers the flag again, which lets a held
 * countdown run on.
 */
#include "game/levels/GameUI.h"

#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/levels/BallUIController.h"
#include "game/levels/GameController.h"
#include "game/levels/LevelMap.h"
#include "game/levels/LevelScreens.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"

namespace kegloop {

using engine::Log;

GameUI* GameUI::Instance = nullptr;

void GameUI::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("levelText", levelText);
    v("levelSub", levelSub);
    v("roundObj", roundObj);
    v("timeObj", timeObj);
    v("startTimerObj", startTimerObj);
    v("replayBtn", replayBtn);
    v("buttons", buttons);
    v("pinText", pinText);
    v("ballHolder", ballHolder);
    v("ballIcon", ballIcon);
    v("deadBallTint", deadBallTint);
}

const engine::MethodTable* GameUI::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("SkipLevelIngame", &GameUI::SkipLevelIngame)
                                                 .Add("Show", &GameUI::Show)
                                                 .Add("Deactive", &GameUI::Deactive);
    return &table;
}

void GameUI::Awake() { Instance = this; }
void GameUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

LevelMap* GameUI::Map() const {
    GameController* gc = GameController::Instance;
    return gc ? gc->levelMap.Get() : nullptr;
}

// GameController must have set its levelMap before this call. Without a map the subtitle is empty
// and the counts are 0.
void GameUI::SetUp(const LevelData& data) {
    levelData = data;
    LevelMap* map = Map();
    if (levelText) levelText->SetText("LEVEL " + std::to_string(data.level));
    if (levelSub) levelSub->SetText(map ? map->levelSub : std::string());
    if (startTimerObj) startTimerObj->SetActive(false);
    if (roundObj) roundObj->SetActive(data.mode == GameMode::Challenge);
    if (timeObj) timeObj->SetActive(false);
    if (replayBtn) replayBtn->SetActive(true);
    if (!buttons.empty()) {
        // A single alternative needs no draw (and leaves the level's random stream alone).
        int pick = buttons.size() > 1 ? engine::Random::Range(0, int(buttons.size())) : 0;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]) buttons[i]->SetActive(int(i) == pick);
    }
    // No real count is -1, so the calls below repaint even when the new attempt starts with the
    // numbers the last one ended on.
    shownPins_ = shownRequired_ = shownAlive_ = -1;
    ShowPins(map ? map->currentPin : 0, map ? map->requirePin : 0);
    // Has to come before ShowBalls, which tints the icons that are switched on here.
    SetUpBalls(map ? map->totalBall : 0);
    ShowBalls(map ? map->totalBall - map->currentDeadBall : 0);
}

void GameUI::Update() {
    MasterControl::MakeWayForVideo(GetComponent<engine::Canvas>());
    // Polled: the level map owns the counts and the HUD only mirrors them.
    if (LevelMap* map = Map()) {
        ShowPins(map->currentPin, map->requirePin);
        ShowBalls(map->totalBall - map->currentDeadBall);
    }
}

void GameUI::ShowPins(int knocked, int required) {
    if (knocked == shownPins_ && required == shownRequired_) return;
    shownPins_ = knocked;
    shownRequired_ = required;
    if (!pinText) return;
    pinBuffer_.clear();
    // Pins beyond the goal are not shown: 12 knocked of 10 required reads "10/10".
    pinBuffer_ += std::to_string(std::min(knocked, required));
    pinBuffer_ += "/";
    pinBuffer_ += std::to_string(required);
    pinText->SetText(pinBuffer_);
}

// Reuses the icons already in the holder and copies the template for those lacking. With 3 icons
// and a count of 5 it adds "Ball 4" and "Ball 5"; a later level with 2 balls switches the last
// three off.
void GameUI::SetUpBalls(int count) {
    engine::Node* holder = ballHolder.Get();
    engine::Node* icon = ballIcon.Get();
    if (!holder || !icon) return;
    std::vector<BallUIController*> chain;
    for (int i = 0; i < holder->ChildCount(); ++i) {
        engine::Node* child = holder->GetChild(i);
        // The template may sit in the holder itself; it must not become one of the shown icons.
        if (child == icon) continue;
        if (BallUIController* b = child->GetComponent<BallUIController>()) chain.push_back(b);
    }
    while (int(chain.size()) < count) {
        engine::Node* copy = scene().Instantiate(icon, holder);
        copy->SetName("Ball " + std::to_string(chain.size() + 1));
        BallUIController* b = copy->GetComponent<BallUIController>();
        if (!b) {
            // Leaves before any linking, so the icons found earlier keep the state they had.
            Log::Error("GameUI on '", node().name(), "': the ball icon template has no BallUIController");
            scene().Destroy(copy);
            return;
        }
        chain.push_back(b);
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        bool used = int(i) < count;
        // For a count of 3 the links run 0 to 1 to 2 and stop. The last used icon and the spare
        // ones get none, which clears links left by a level with more balls.
        chain[i]->nextBall = used && int(i) + 1 < count ? &chain[i + 1]->node() : nullptr;
        chain[i]->node().SetActive(false);  // switching on again restarts each icon's pop
        chain[i]->node().SetActive(used);
    }
    // Starts the first icon alone; the others follow through nextBall, so the links must be
    // complete by now. A positive count guarantees that chain[0] exists.
    if (count > 0) chain[0]->Activate();
}

// Dead balls are dimmed from the end of the row: with 5 balls and 2 dead, alive is 3, so icons 0
// to 2 are white and 3 and 4 take deadBallTint.
void GameUI::ShowBalls(int alive) {
    if (alive == shownAlive_ || !ballHolder) return;
    shownAlive_ = alive;
    int k = 0;
    for (int i = 0; i < ballHolder->ChildCount(); ++i) {
        engine::Node* child = ballHolder->GetChild(i);
        // Spare icons from a longer level are inactive and must not use up a place in k.
        if (child == ballIcon.Get() || !child->activeSelf()) continue;
        if (auto* img = child->GetComponent<engine::Image>())
            img->color = k < alive ? engine::Color::White() : deadBallTint;
        ++k;
    }
}

void GameUI::Clean() {
    if (GameController::Instance) GameController::Instance->canDrag = true;
}
void GameUI::Show() { Active(); }
void GameUI::Active() { node().SetActive(true); }
void GameUI::Deactive() { node().SetActive(false); }

void GameUI::SkipLevelIngame() {
    GameController* gc = GameController::Instance;
    if (!gc) {
        Log::Error("GameUI: skip pressed without a GameController in the scene");
        return;
    }
    if (gc->isWaiting) return;  // a skip is in progress
    // Raised before the video is requested, so a win or game-over countdown stops and a second
    // press is ignored. Each refusal has to lower it again, or the countdown would never finish.
    gc->isWaiting = true;
    if (SoundManager::Instance) SoundManager::Instance->StopSFX();
    // In test mode the skip is granted at once, without a video.
    if (ILevelFlow::Instance && ILevelFlow::Instance->IsTest()) {
        OnRewardedSkip();
        return;
    }
    if (!MasterControl::Instance) {
        Log::Error("GameUI: no MasterControl in the scene; the skip is refused");
        gc->isWaiting = false;
        return;
    }
    // The callback may run after the HUD is gone, so it holds a Ref and checks it instead of
    // capturing this.
    engine::Ref<GameUI> self(this);
    MasterControl::Instance->ShowRewardedAd([self](bool rewarded, bool) {
        GameUI* ui = self.Get();
        if (!ui) return;
        if (rewarded) ui->OnRewardedSkip();
        else if (GameController::Instance) GameController::Instance->isWaiting = false;
    });
}

// Records the skip while the controller still names the skipped level, then lets ILevelFlow move
// on.
void GameUI::OnRewardedSkip() {
    GameController* gc = GameController::Instance;
    if (!gc) return;
    int level = gc->currentLevel;
    if (ILevelFlow::Instance) ILevelFlow::Instance->SetRewardUser();
    RecordSkip(level, gc->selectedLevelData.mode);
    if (SoundManager::Instance) SoundManager::Instance->PauseGameTheme();
    // The timelines are stopped before isWaiting is lowered. Otherwise a held countdown could run
    // on and open its result panel over the next level.
    gc->StopCorou();
    gc->isWaiting = false;
    if (ILevelFlow::Instance) ILevelFlow::Instance->NextLevelAfterSkip();
}

void GameUI::RecordSkip(int level, GameMode mode) {
    PrefInfo1* prefs = PrefInfo1::Instance;
    if (prefs) prefs->SaveStateLevel(level, 1);
    // The pin bar gains the same 0.1 as for a win, and does so even without a PrefInfo1.
    PrefInfo::Set(PrefKey::PinProgress, PrefInfo::Get(PrefKey::PinProgress) + 0.1f);
    // The level's stars in its own mode: a Time level skipped twice is counted once.
    if (prefs && prefs->GetStar(level, mode) == 0) prefs->IncreaseLevelFinished(mode);
    if (prefs) {
        prefs->SetTotalSkipLevel(1);
        prefs->SetCurrentLevel(level, mode);
    }
    FireBaseManager::LogEvent(SkipEventName(level));
}

std::string GameUI::SkipEventName(int level) {
    std::string digits = std::to_string(level);
    // The size check keeps the unsigned subtraction from wrapping: 7 gives "skip_level_007", while
    // 1234 stays as it is.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return "skip_level_" + digits;
}

}  // namespace kegloop
