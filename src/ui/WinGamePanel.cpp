/*
 * Runs the end of a won level: pays the award, plays the star, coin and pin-bar sequences, and
 * leads on to the next level. Active notes the old balance, lets SetUp pay and start the
 * coroutines, then shows the node. The award is stored at once and the animations merely catch up
 * with it, so leaving early costs none of it. earnedCoin links the steps: AddCoin sets it, the
 * next-button delay and the coin offer read it, and Deactive clears it. Video and connection
 * callbacks that need the panel hold a Ref and look it up again when they run.
 */
#include "ui/WinGamePanel.h"

#include <exception>

#include "app/framework/AppShell.h"
#include "app/framework/PressAnimatedButton.h"
#include "audio/SoundManager.h"
#include "economy/Coins.h"
#include "economy/SpriteManager.h"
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
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"
#include "ui/PressButtons.h"
#include "ui/RewardFly.h"
#include "ui/StarImgWinGame.h"

namespace kegloop {

using engine::Log;

WinGamePanel* WinGamePanel::Instance = nullptr;

void WinGamePanel::Fields(engine::FieldVisitor& v) {
    // The base's fields go first. Run-time state such as earnedCoin, extraCoin and currentFreePin
    // is not visited; a new field needs its own line here to reach the visitor.
    Component::Fields(v);
    v("bg", bg);
    v("nextLevelButton", nextLevelButton);
    v("completedUI", completedUI);
    v("levelText", levelText);
    v("congratText", congratText);
    v("nextText", nextText);
    v("noThankButton", noThankButton);
    v("x2CoinButton", x2CoinButton);
    v("freePinBtn", freePinBtn);
    v("coinUI", coinUI);
    v("coinText", coinText);
    v("claimText", claimText);
    v("XCoinText", XCoinText);
    v("coinTextTop", coinTextTop);
    v("pinFillImg", pinFillImg);
    v("pinFillTransform", pinFillTransform);
    v("fillText", fillText);
    v("pinPreview", pinPreview);
    v("pinBar", pinBar);
    v("clapSFX", clapSFX);
    v("markerSpan", markerSpan);
    v("stars", stars);
    v("congrats", congrats);
    v("acceptInput", acceptInput);
    v("tapGuard", tapGuard);
}

const engine::MethodTable* WinGamePanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("OnNextLevelButton", &WinGamePanel::OnNextLevelButton)
                                                 .Add("OnClickReplayButton", &WinGamePanel::OnClickReplayButton)
                                                 .Add("OnClickX2CoinButton", &WinGamePanel::OnClickX2CoinButton)
                                                 .Add("GetFreePin", &WinGamePanel::GetFreePin)
                                                 .Add("OnWatchAd", &WinGamePanel::OnWatchAd)
                                                 .Add("ActiveAnim", &WinGamePanel::ActiveAnim);
    return &table;
}

void WinGamePanel::Awake() { Instance = this; }
void WinGamePanel::OnDestroy() {
    // Cleared only while it still points here: if another panel woke before this one was
    // destroyed, Instance already belongs to that one and has to stay.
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
    if (AppShell::Instance) AppShell::Instance->current = screen::win;  // the back key's row
    GameController* gc = GameController::Instance;
    if (gc) gc->totalCoin = PrefInfo::GetCoin();  // the count-up starts from the balance before this win
    Init();
    if (gc && gc->levelMap) gc->levelMap->HideLevel();
    node().SetActive(true);
    // Read from the unscaled clock, the same one Update compares with, so a change of time scale
    // does not stretch or shorten the key guard.
    shownAt_ = engine::Time::unscaledTime();
    if (GameUI::Instance) GameUI::Instance->Deactive();
    if (nextLevelButton) {
        // Stays hidden until ShowNextButton brings it back, after 1.4 s when this win paid coins
        // and 0.7 s when it did not. Init has to run first, since that is where earnedCoin gets
        // its value.
        nextLevelButton->SetActive(false);
        // A full pin bar puts the free-pin offer where the next button would be.
        if (!PinBarFull(PrefInfo::Get(PrefKey::PinProgress)))
            StartCoroutine(ShowNextButton(earnedCoin != 0 ? 1.4f : 0.7f));
    }
}

// A standard exception thrown while filling the panel is logged and stops here, so Active carries
// on and still shows the node.
void WinGamePanel::Init() {
    try {
        SetUp();
    } catch (const std::exception& e) {
        Log::Error("WinGamePanel: set-up failed: ", e.what());
    }
}

void WinGamePanel::SetUp() {
    GameController* gc = GameController::Instance;
    if (nextText) nextText->SetText(gc && gc->isReplaying ? "PLAY RANDOM LEVEL" : "NEXT LEVEL");
    if (!gc) {
        Log::Error("WinGamePanel: no GameController in the scene; nothing to show");
        return;
    }
    const LevelData& d = gc->selectedLevelData;
    // A lent pin goes back after ten levels of the mode it was lent in (levels of other
    // modes are numbered apart and say nothing about how long it was worn).
    if (int trial = PrefInfo::GetTrialPin();
        trial != 0 && PrefInfo::Get(PrefKey::TrialMode) == int(d.mode) && d.level >= PrefInfo::GetTrialTime()) {
        // GrantPin stored the winning level plus ten as the trial time: a pin lent on winning
        // level 12 goes back on the first win at level 22 or above in the same mode.
        if (PrefInfo1::Instance) {
            PrefInfo1::Instance->SetPin(trial, false);
            // Puts back the pin that was worn before the loan, which GrantPin saved.
            PrefInfo1::Instance->SetCurrentPin(PrefInfo::GetLastUsePin());
        }
        // Zero stands for no loan, so the check above is skipped until GrantPin lends another pin.
        PrefInfo::SetTrialPin(0);
        Log::Info("WinGamePanel: the lent pin ", trial, " goes back");
    }
    if (congratText && !congrats.empty())
        congratText->SetText(congrats[size_t(engine::Random::Range(0, int(congrats.size())))]);
    if (bg && BackGroundManager::Instance && !BackGroundManager::Instance->backGroundSprites.empty()) {
        const auto& sprites = BackGroundManager::Instance->backGroundSprites;
        // Levels count from 1 and the sprites from 0, and the list repeats: with 4 sprites, level
        // 4 takes index 3 and level 5 index 0 again. The max keeps a level below 1 from giving a
        // negative index.
        int i = (std::max(d.level, 1) - 1) % int(sprites.size());
        bg->SetSprite(sprites[size_t(i)].Path());
    }
    if (SoundManager::Instance) SoundManager::Instance->PauseGameTheme();
    // Has to come before the lines below that read earnedCoin, and after Active has copied the
    // balance into totalCoin, or the count-up would start from the sum already paid.
    AddCoin();
    Log::Info("EarnedCoin: ", earnedCoin);
    Log::Info("WinGamePanel: ", GameModeName(d.mode), " level ", d.level, " won with ", gc->star, " stars");
    ActiveAnim();
    if (levelText) levelText->SetText(LevelTitle(d));
    if (freePinBtn) freePinBtn->node().SetActive(false);
    if (noThankButton) noThankButton->SetActive(false);
    if (pinBar) pinBar->SetActive(true);
    // The offer multiplies the award: with nothing earned there is nothing to offer.
    if (x2CoinButton) x2CoinButton->node().SetActive(earnedCoin > 0);
    if (SoundManager::Instance && clapSFX) SoundManager::Instance->PlaySFX(clapSFX, 0.8f);
    // The balance shown is the one before this win; the landing coins count it up.
    if (AppShell::Instance)
        if (engine::Label* label = AppShell::Instance->CoinLabel()) label->SetText(std::to_string(gc->totalCoin));
    if (claimText) claimText->SetText("GET IT\n(Try it NOW for FREE)");
    if (stars.empty()) StartCoroutine(CoinRoutine(earnedCoin));  // no star row to wait for
    StartCoroutine(PinBarRoutine());
}

void WinGamePanel::AddCoin() {
    GameController* gc = GameController::Instance;
    if (!gc) return;
    const LevelData& d = gc->selectedLevelData;
    // Without a PrefInfo1 the best counts as 0, as for a level not won before.
    int best = PrefInfo1::Instance ? PrefInfo1::Instance->GetStar(d.level, d.mode) : 0;
    earnedCoin = CoinsForStars(gc->star, best);
    Log::Info("Star: ", gc->star, " Star1: ", best);
    // The offer starts disabled; MultiplierRoutine enables it once the factor is known, so a tap
    // cannot be paid with the last win's extraCoin.
    SetX2Interactable(false);
    if (earnedCoin > 0) {
        StartCoroutine(MultiplierRoutine());
        if (coinUI) coinUI->SetActive(true);
        if (coinText) coinText->SetText("+" + std::to_string(earnedCoin));
        // Stored now, ahead of the flight: from 200 coins and an award of 15 the stored balance is
        // 215 while the label still reads 200.
        PrefInfo::SetCoin(PrefInfo::GetCoin() + earnedCoin);
    } else if (coinUI) {
        coinUI->SetActive(false);
    }
    if (PrefInfo1::Instance) PrefInfo1::Instance->SetStarOfLevel(d.level, gc->star, d.mode);
}

engine::Routine WinGamePanel::MultiplierRoutine() {
    // With a full bar the offer stays disabled, because PinBarRoutine hides its button in favour
    // of the free pin.
    if (!PinBarFull(PrefInfo::Get(PrefKey::PinProgress))) {
        CoinOffer offer = ClimbCoinOffer();
        extraCoin = offer.extraCoin;
        if (XCoinText) XCoinText->SetText("X" + std::to_string(offer.factor) + " COIN");
        SetX2Interactable(true);
    }
    co_await engine::Wait::Seconds(1.3f);
}

void WinGamePanel::SetX2Interactable(bool on) {
    if (x2CoinButton) x2CoinButton->interactable = on;
}

void WinGamePanel::ActiveAnim() {
    if (completedUI) completedUI->SetActive(true);
    // All stars go back to their slots before the first is shown; the others are brought in by the
    // star before them, through next. Empty entries are skipped.
    for (auto& s : stars)
        if (s) s->ResetStar();
    if (!stars.empty() && stars[0]) stars[0]->node().SetActive(true);
}

void WinGamePanel::DisplayCoin(int earn) { StartCoroutine(CoinRoutine(earn)); }

engine::Routine WinGamePanel::CoinRoutine(int amount) {
    co_await engine::Wait::NextFrame();
    // An amount of 0 plays neither sound nor flight, as after a win that paid nothing.
    if (amount > 0) {
        if (SoundManager::Instance) SoundManager::Instance->CoinSFX();
        engine::Label* to = AppShell::Instance ? AppShell::Instance->CoinLabel() : nullptr;
        if (RewardFly::Instance && coinText && to)
            RewardFly::Instance->SetUp(amount, &coinText->node(), &to->node(), true, 0);
        else if (AppShell::Instance)
            AppShell::Instance->UpdateCoin();  // no flight: the balance at once
    }
}

void WinGamePanel::ShowPinBar(float v) {
    if (pinFillImg) pinFillImg->SetFillAmount(v);
    if (pinFillTransform) {
        engine::Vec3 p = pinFillTransform->localPosition();
        // Centres the travel on 0. With a span of 332, v = 0 gives -166, v = 0.4 gives 132.8 - 166
        // = -33.2, and v = 1 gives 166. The height is kept and z is set to 0.
        pinFillTransform->SetLocalPosition({markerSpan * v - markerSpan / 2, p.y, 0});
    }
    if (fillText) fillText->SetText(PinBarText(v));
}

engine::Routine WinGamePanel::PinBarRoutine() {
    float p = PrefInfo::Get(PrefKey::PinProgress);
    bool full = PinBarFull(p);
    if (full) {
        if (freePinBtn) {
            freePinBtn->node().SetActive(true);
            freePinBtn->interactable = true;
        }
        if (x2CoinButton) x2CoinButton->node().SetActive(false);
        if (nextLevelButton) nextLevelButton->SetActive(false);
        // The stored value runs from 0 to 4 and the pin number is ten higher: a stored 3 offers
        // pin 13 and saves 4, then 4 offers pin 14 and saves 0.
        int offered = PrefInfo::GetCurrentFreePin();
        currentFreePin = offered + 10;
        if (pinPreview && SpriteManager::Instance) {
            const auto& previews = SpriteManager::Instance->pinPreviews;
            // A preview list too short for this pin leaves the picture as it was instead of
            // reading past the end.
            if (size_t(currentFreePin) < previews.size()) pinPreview->SetSprite(previews[size_t(currentFreePin)].Path());
        }
        PrefInfo::SetCurrentFreePin(offered >= 4 ? 0 : offered + 1);  // the offers cycle through 10 to 14
    }
    // The progress is already stored, so the bar starts a tenth lower and climbs to it. At 0.005 a
    // frame that takes about 20 frames, so its duration follows the frame rate.
    float a = p - 0.1f;
    ShowPinBar(a);
    co_await engine::Wait::Seconds(0.5f);
    while (a < p) {
        ShowPinBar(a);
        a += 0.005f;
        co_await engine::Wait::NextFrame();
    }
    // Float steps rarely land exactly on p, so the last call sets the true value.
    ShowPinBar(p);
    if (!full) co_return;
    co_await engine::Wait::Seconds(1.0f);
    if (noThankButton) noThankButton->SetActive(true);
    // Cleared this late because Active, MultiplierRoutine and the start of this routine all read
    // the full bar to choose the free-pin offer.
    PrefInfo::Set(PrefKey::PinProgress, 0.0f);
}

// Lends the pin on offer in one of three ways: free the first time, at once in test mode, or after
// a rewarded video. A video that ends without a reward changes nothing here, and the offer stays
// open.
void WinGamePanel::GetFreePin() {
    GameController* gc = GameController::Instance;
    if (PrefInfo::Get(PrefKey::FirstPin) == 0) {
        PrefInfo::Set(PrefKey::FirstPin, 1);  // the very first free pin needs no video
        GrantPin();
        return;
    }
    if (AppShell::Instance && AppShell::Instance->IsTest()) {
        GrantPin();
        return;
    }
    if (!MasterControl::Instance) {
        Log::Error("WinGamePanel: no MasterControl in the scene; no video for the free pin");
        return;
    }
    FireBaseManager::LogEvent("Get_FreePin_Level_" + FireBaseManager::GetLevel(gc ? gc->currentLevel : 0));
    // The video ends long after this call returns, and the panel may be destroyed by then; Get
    // then yields null and the callback does nothing.
    engine::Ref<WinGamePanel> self(this);
    MasterControl::Instance->ShowRewardedAd([self](bool rewarded, bool) {
        if (WinGamePanel* panel = self.Get(); panel && rewarded) panel->GrantPin();
    });
}

void WinGamePanel::GrantPin() {
    GameController* gc = GameController::Instance;
    // Disabled first, so a second press cannot lend again while the panel is closing.
    if (freePinBtn) freePinBtn->interactable = false;
    if (PrefInfo1::Instance && currentFreePin >= 0) {
        // The worn pin has to be saved before SetCurrentPin replaces it, since SetUp puts this one
        // back when the loan ends.
        PrefInfo::SetLastUsePin(PrefInfo1::Instance->GetCurrentPin());
        PrefInfo1::Instance->SetPin(currentFreePin, true);
        PrefInfo1::Instance->SetCurrentPin(currentFreePin);
        PrefInfo::SetTrialPin(currentFreePin);
        if (gc) {
            // The mode is stored along with the level because each mode numbers its levels apart;
            // SetUp compares both.
            PrefInfo::SetTrialTime(gc->selectedLevelData.level + 10);
            PrefInfo::Set(PrefKey::TrialMode, int(gc->selectedLevelData.mode));
        }
        Log::Info("WinGamePanel: pin ", currentFreePin, " lent for ten levels");
    }
    if (EffectManager::Instance) EffectManager::Instance->FireWork();
    OnNextLevelButton();
}

void WinGamePanel::WhenOnline(std::function<void()> online) {
    if (!MasterControl::Instance) {
        Log::Error("WinGamePanel: no MasterControl in the scene; no video");
        return;
    }
    // The answer may come after this function has returned, so the callback keeps its own copy of
    // online. The please-wait is taken down on either result, before the message or the video
    // comes up.
    MasterControl::Instance->CheckInternet(
        [online](bool connected) {
            if (AppShell::Instance) {
                AppShell::Instance->ShowPleaseWait(false);
                if (!connected) AppShell::Instance->ShowNoAds();
            }
            if (connected) online();
        },
        true);
}

void WinGamePanel::OnClickX2CoinButton() {
    if (AppShell::Instance && AppShell::Instance->IsTest()) {
        OnX2Reward();
        return;
    }
    engine::Ref<WinGamePanel> self(this);
    WhenOnline([self] {
        // Checked again because this runs when the connection check answers, and MasterControl may
        // be gone by then.
        if (!MasterControl::Instance) return;
        MasterControl::Instance->ShowRewardedAd([self](bool rewarded, bool) {
            if (WinGamePanel* panel = self.Get(); panel && rewarded) panel->OnX2Reward();
        });
    });
}

void WinGamePanel::OnX2Reward() {
    // The button's interactable flag doubles as the record that the offer is still open:
    // MultiplierRoutine sets it, and it is dropped below before any coins are paid.
    if (x2CoinButton && !x2CoinButton->interactable) return;  // one offer per win
    TakeCoinOffer();
    if (AppShell::Instance) AppShell::Instance->SetRewardUser();
    SetX2Interactable(false);
    FireBaseManager::LogEvent(extraCoin == 4 ? "endgame_reward_x5_done" : "endgame_reward_x2_done");
    // extraCoin counts what comes on top of the award: with 15 earned and extraCoin 4 the player
    // gets 60 more, 75 in all, hence x5 in the event name. totalCoin then rises by 45 and the
    // flight brings the last 15. With an extra of 5 it drops by 10 first, and the 15 in flight
    // still end at 5 more.
    int extra = extraCoin * earnedCoin;
    PrefInfo::SetCoin(PrefInfo::GetCoin() + extra);
    if (coinTextTop) coinTextTop->SetText(std::to_string(PrefInfo::GetCoin()));
    // Fifteen coins fly; the count-up adds them back onto the rest of the extra.
    if (GameController* gc = GameController::Instance) gc->totalCoin += extra - 15;
    engine::Label* to = AppShell::Instance ? AppShell::Instance->CoinLabel() : nullptr;
    if (RewardFly::Instance && x2CoinButton && to)
        RewardFly::Instance->SetUp(15, &x2CoinButton->node(), &to->node(), true, 0);
    else if (AppShell::Instance)
        AppShell::Instance->UpdateCoin();
    Log::Info("Extra coin!!!");
}

void WinGamePanel::OnWatchAd() {
    if (freePinBtn) freePinBtn->node().SetActive(false);
    engine::Ref<WinGamePanel> self(this);
    WhenOnline([self] {
        if (!MasterControl::Instance) return;
        MasterControl::Instance->ShowRewardedAd([self](bool rewarded, bool) {
            if (!rewarded) return;
            // Paid before the panel is looked up: the stored balance does not depend on it, so the
            // reward counts even if the panel has gone. Only the label needs it.
            PrefInfo::SetCoin(PrefInfo::GetCoin() + 100);
            if (WinGamePanel* panel = self.Get(); panel && panel->coinTextTop)
                panel->coinTextTop->SetText(std::to_string(PrefInfo::GetCoin()));
            if (AppShell::Instance) AppShell::Instance->UpdateCoin();
        });
    });
}

engine::Routine WinGamePanel::ShowNextButton(float seconds) {
    co_await engine::Wait::Seconds(seconds);
    if (nextLevelButton) nextLevelButton->SetActive(true);
}

void WinGamePanel::Deactive() {
    // Comes first, so a waiting ShowNextButton or PinBarRoutine cannot bring buttons back on a
    // panel that is closing.
    StopAllCoroutines();
    // The stopped coin sequence may leave the shown balance short, so it is refreshed from the
    // stored one.
    if (AppShell::Instance) AppShell::Instance->UpdateCoin();
    if (EffectManager::Instance) EffectManager::Instance->StopFirework();
    // A player who saw the free-pin offer and left it has used the free first pin.
    if (freePinBtn && freePinBtn->node().activeSelf()) PrefInfo::Set(PrefKey::FirstPin, 1);
    if (completedUI) completedUI->SetActive(false);
    if (coinUI) coinUI->SetActive(false);
    SetX2Interactable(false);
    // Active reads earnedCoin even when SetUp returned early for want of a controller; cleared
    // here, it cannot carry over the last award.
    earnedCoin = 0;
    node().SetActive(false);
}

void WinGamePanel::Update() {
    // With the guard at 0.3, a panel shown at 10.0 s ignores a key at 10.2 s and takes one at 10.4
    // s. Buttons do not pass through here.
    if (!acceptInput || engine::Time::unscaledTime() - shownAt_ < tapGuard) return;
    if (engine::Input::KeyDown(engine::Key::F5)) OnClickReplayButton();
    else if (engine::Input::KeyDown(engine::Key::Enter) || engine::Input::KeyDown(engine::Key::Space))
        OnNextLevelButton();
}

void WinGamePanel::OnNextLevelButton() {
    // An unset std::function tests false, so with no gate installed the panel goes straight on.
    // Neither from home nor a skip is what the two arguments say.
    if (watchAdGate && watchAdGate(false, false)) return;  // the gate has taken over
    OnNext();
}

void WinGamePanel::OnNext() {
    GameController* gc = GameController::Instance;
    // Without a controller the win is treated as Normal, the path that needs no connection.
    GameMode mode = gc ? gc->selectedLevelData.mode : GameMode::Normal;
    if (mode == GameMode::Normal) {
        if (SoundManager::Instance) SoundManager::Instance->OpenGame();
        if (!PinBarFull(PrefInfo::Get(PrefKey::PinProgress))) CountSkippedOffer();
        if (gc) gc->StopCorou();
        // A replayed win leads to a random level and returns here, because GoOn would call
        // NextLevel as well.
        if (gc && gc->isReplaying) {
            if (AppShell::Instance) AppShell::Instance->PlayRandom();
            Deactive();
            return;
        }
        GoOn();
        return;
    }
    // The challenge modes need a connection; a recent check is trusted for a minute.
    double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastCheckTime).count();
    Log::Info("G:", since);
    // lastCheckTime starts an hour in the past, so the first press gives about 3600 s and runs the
    // check; a press 45 s after a successful one skips it. With no MasterControl there is nothing
    // to ask, and the panel goes on unchecked.
    if (since < 60 || !MasterControl::Instance) {
        if (gc) gc->StopCorou();
        GoOn();
        return;
    }
    engine::Ref<WinGamePanel> self(this);
    MasterControl::Instance->CheckInternet(
        [self](bool connected) {
            if (AppShell::Instance) AppShell::Instance->ShowPleaseWait(false);
            WinGamePanel* panel = self.Get();
            if (!panel) return;
            // A failed check leaves the panel open and lastCheckTime untouched, so the next press
            // asks again.
            if (!connected) {
                if (AppShell::Instance)
                    AppShell::Instance->ShowMessage("OOPS", "YOU NEED TO CONNECT TO THE INTERNET\nTO PLAY THIS MODE");
                return;
            }
            panel->lastCheckTime = std::chrono::steady_clock::now();
            // Read afresh and not captured, since the controller may have changed while the check
            // was running.
            if (GameController::Instance) GameController::Instance->StopCorou();
            panel->GoOn();
        },
        true);
}

void WinGamePanel::GoOn() {
    if (AppShell::Instance) AppShell::Instance->NextLevel();
    Deactive();
}

// Replaying keeps what this win earned: SetUp has already stored its coins and stars.
void WinGamePanel::OnClickReplayButton() {
    if (AppShell::Instance) AppShell::Instance->Retry();
    Deactive();
}

}  // namespace kegloop
