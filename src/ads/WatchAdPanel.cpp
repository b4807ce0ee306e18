/*
 * Stops the player between levels and lets go after a rewarded video or a timed wait. CheckGate
 * decides from stored settings and counters, and SetUp raises the panel, with a countdown while
 * waits are left and with the video alone after that. Finish and the video callback both store the
 * next check level, clear the unlock time, close the panel and call Continue. CheckGate saves
 * isFromHome and isSkip so that Continue knows which interrupted action to resume.
 */
#include "ads/WatchAdPanel.h"

#include <chrono>

#include "ads/AdPacing.h"
#include "app/framework/AppShell.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelMap.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"
#include "ui/HomeController.h"
#include "ui/WinGamePanel.h"

namespace kegloop {

using engine::Log;

WatchAdPanel* WatchAdPanel::Instance = nullptr;

namespace {

void SetText(const engine::Ref<engine::Label>& l, const std::string& text) {
    if (l) l->SetText(text);
}

int OpenLevels() { return PrefInfo::Get(PrefKey::FreeUserSettingOpenLevel); }

// A stored time in the year 1999 means that no wait is running; ClearCountdown writes such a date.
bool NoCountdown(DateTime t) { return ToLocalDate(t).year == 1999; }

void ClearCountdown() { PrefInfo::Set(PrefKey::NextUnlockTime, ToDateTime({1999, 1, 1, 0, 0, 0})); }

}  // namespace

void WatchAdPanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("messageText", messageText);
    v("messageText2", messageText2);
    v("btnText", btnText);
    v("timeText", timeText);
}

const engine::MethodTable* WatchAdPanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("WatchAd", &WatchAdPanel::WatchAd)
                                                 .Add("OnClickOkButton", &WatchAdPanel::OnClickOkButton)
                                                 .Add("ToHome", &WatchAdPanel::ToHome);
    return &table;
}

void WatchAdPanel::Awake() { Instance = this; }
void WatchAdPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool WatchAdPanel::Check(bool fromHome, bool skip) { return Instance && Instance->CheckGate(fromHome, skip); }

// Three cases raise the gate, tried in this order: the stored check level has been reached, a wait
// is still on record, or the gate has not yet been scheduled and an entry of the configured lists
// matches.
bool WatchAdPanel::CheckGate(bool fromHome, bool skip) {
    if (PrefInfo::Get(PrefKey::CheckAdEnable) == 0 || !PrefInfo::IsUsingAd()) return false;
    std::vector<int> levels, counts;
    if (!AdPacing::ParseInts(PrefInfo::Get(PrefKey::FreeUserSettingLevelCheck), levels))
        Log::Error("WatchAdPanel: free_user_setting_level_check is not a list of numbers");
    if (!AdPacing::ParseInts(PrefInfo::Get(PrefKey::FreeUserSettingAdsInterRequire), counts))
        Log::Error("WatchAdPanel: free_user_setting_ads_inter_require is not a list of numbers");
    // Entries at the same position belong together, so the longer list is cut: three levels and
    // two counts give two pairs. A list that fails to parse is empty and gives no pairs, but the
    // first two cases still work.
    size_t pairs = std::min(levels.size(), counts.size());
    levelChecks.assign(levels.begin(), levels.begin() + long(pairs));
    countChecks.assign(counts.begin(), counts.begin() + long(pairs));

    isFromHome = fromHome;
    isSkip = skip;
    PrefInfo1* prefs = PrefInfo1::Instance;
    int f = prefs ? prefs->GetLevelFinished(GameMode::Normal) : 0;
    int a = PrefInfo::GetInterShowCount();
    int n = PrefInfo::Get(PrefKey::NextLevelCheckAd);
    finished_ = f;
    Log::Info("->>> ", n, " ", f, " ", a);
    if (n == f) {
        Log::Info("Enable check ad ", f);
        SetUp();
        return true;
    }
    DateTime unlock = PrefInfo::Get(PrefKey::NextUnlockTime);
    Log::Info("TEST:", FormatDateTime(unlock));
    if (!NoCountdown(unlock)) {
        Log::Info("START COUNT ", FormatDateTime(unlock));
        SetUp();
        return true;
    }
    // Once a check level is stored, the configured lists are no longer consulted; only that level
    // or a recorded wait raises the gate.
    if (n != -1) return false;
    int c = prefs ? prefs->GetCurrentLevel(GameMode::Normal) : 0;
    for (size_t i = 0; i < pairs; ++i) {
        // From home the entry is compared with the level about to be played and the count is
        // ignored: entry 20 matches when the current level is 19. After a level, the finished
        // total must equal the entry and the interstitials shown must not exceed its count.
        bool match = fromHome ? levelChecks[i] == c + 1 : levelChecks[i] == f && countChecks[i] >= a;
        if (!match) continue;
        Log::Info("YO: ", levelChecks[i], " ", f);
        if (!PrefInfo::IsUsingAd() || PrefInfo::Get(PrefKey::UserIAP)) return false;
        Log::Info("CHET MAY ROI: ", f, " ", a, " check again at: ", f, OpenLevels());
        // With 20 levels finished and 5 levels opened per unlock, 25 is stored, so the first case
        // applies again at 25.
        PrefInfo::Set(PrefKey::NextLevelCheckAd, f + OpenLevels());
        SetUp();
        FireBaseManager::LogEventAdCount("WATCHAD_POPUP_INTERCOUNT", a);
        return true;
    }
    return false;
}

void WatchAdPanel::SetUp() {
    if (AppShell::Instance) AppShell::Instance->current = screen::adpanel;
    std::vector<int> waiting;
    if (!AdPacing::ParseInts(PrefInfo::Get(PrefKey::FreeUserWaiting), waiting) || waiting.size() < 2) {
        Log::Error("WatchAdPanel: free_user_waiting \"", PrefInfo::Get(PrefKey::FreeUserWaiting),
                   "\" is not hours,waits; 12,1 instead");
        waiting = {12, 1};
    }
    int hours = waiting[0], maxWaits = waiting[1];
    // From now on AdPacing::Load picks the blacklist lists for this player, as long as the gate
    // stays enabled.
    PrefInfo::Set(PrefKey::FreeAdUser, true);
    Active();
    // A countdown left from an earlier raise is stopped first; two of them would both write the
    // time text and both call Finish.
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    // With the fallback 12,1 a wait is offered while WaitCount is below 1. Finish raises
    // WaitCount, so after one completed wait only the video remains.
    if (PrefInfo::Get(PrefKey::WaitCount) < maxWaits) {
        countdown_ = StartCoroutine(CountDown(hours));
        return;
    }
    DrawOption();
    SetText(timeText, "");
    SetTexts("Please watch an ad\nto unlock next ");
    FireBaseManager::LogEvent("AD_UNLOCK_LEVEL_SHOW_" + std::to_string(PrefInfo::Get(PrefKey::ChoiceOptions)));
}

// The wording is drawn once and then kept, since a stored choice other than -1 returns early. A
// setting of 30 gives option 0 when the random value is below 0.3, otherwise option 1. Reading
// option[0] is valid because ParseInts succeeds only with at least one number.
void WatchAdPanel::DrawOption() {
    if (PrefInfo::Get(PrefKey::ChoiceOptions) != -1) return;
    std::vector<int> option;
    int p = AdPacing::ParseInts(PrefInfo::Get(PrefKey::FreeUserSettingOption), option) ? option[0] : 50;
    PrefInfo::Set(PrefKey::ChoiceOptions, engine::Random::Value() < float(p) / 100 ? 0 : 1);
}

void WatchAdPanel::SetTexts(const std::string& unlockWording) {
    SetText(messageText, "You've played " + std::to_string(finished_) + " levels");
    if (PrefInfo::Get(PrefKey::ChoiceOptions) == 1) {
        SetText(messageText2, "Please watch an ad\nto continue playing");
        SetText(btnText, "CONTINUE PLAYING");
    } else {
        std::string n = std::to_string(OpenLevels());
        SetText(messageText2, unlockWording + n + " levels");
        SetText(btnText, "UNLOCK\n<size=40>" + n + " LEVELS</size>");
    }
}

// The parts are not padded with zeros: 43200 seconds reads 12:0:0.
std::string WatchAdPanel::WaitText(long s) {
    return "Or wait for\n" + std::to_string(s / 3600) + ":" + std::to_string(s % 3600 / 60) + ":" +
           std::to_string(s % 60);
}

engine::Routine WatchAdPanel::CountDown(int hours) {
    DateTime unlock = PrefInfo::Get(PrefKey::NextUnlockTime);
    // A wait already on record is resumed, not restarted, so raising the gate again does not
    // lengthen it.
    if (NoCountdown(unlock)) {
        PrefInfo::Set(PrefKey::NextUnlockTime, DateTimeNow() + std::chrono::hours(hours));
        unlock = PrefInfo::Get(PrefKey::NextUnlockTime);
    }
    // The remaining time is taken from the clock once and then counted down by ticks. If the
    // unlock time has already passed, the result is zero or less and the loop finishes on its
    // first pass.
    long s = long(std::chrono::duration_cast<std::chrono::seconds>(unlock - DateTimeNow()).count());
    DrawOption();
    SetTexts("Please watch an ad\nto unlock ");
    while (true) {
        if (s <= 0) {
            Finish();
            co_return;
        }
        SetText(timeText, WaitText(s));
        s -= 1;
        co_await engine::Wait::Seconds(1);
    }
}

void WatchAdPanel::Finish() {
    // Finish runs inside the countdown coroutine, so the handle is dropped first; otherwise Close
    // would try to stop the coroutine that is calling it.
    countdown_ = {};
    ClearCountdown();
    PrefInfo::Set(PrefKey::WaitCount, PrefInfo::Get(PrefKey::WaitCount) + 1);
    PrefInfo::Set(PrefKey::NextLevelCheckAd, finished_ + OpenLevels());
    Close();
    Continue();
}

void WatchAdPanel::WatchAd() {
    if (!MasterControl::Instance) {
        Log::Error("WatchAdPanel: no MasterControl in the scene; the gate stays");
        return;
    }
    // The callback may come after the panel is destroyed, so it holds a Ref and checks it instead
    // of using a bare this.
    engine::Ref<WatchAdPanel> self(this);
    MasterControl::Instance->ShowRewardedAd([self](bool rewarded, bool offline) {
        WatchAdPanel* gate = self.Get();
        if (!gate || !rewarded) return;  // the gate stays for another try
        Log::Info("SHOW SHOW SHOW ->>>>>>>> ", gate->isFromHome, " ", gate->isSkip);
        if (AppShell::Instance) AppShell::Instance->SetRewardUser();
        // Opened before the interrupted action runs, so that it does not meet the gate again.
        PrefInfo::Set(PrefKey::NextLevelCheckAd, gate->finished_ + OpenLevels());
        ClearCountdown();
        std::string option = std::to_string(PrefInfo::Get(PrefKey::ChoiceOptions));
        FireBaseManager::LogEvent((offline ? "AD_UNLOCK_LEVEL_OFFLINE_" : "AD_UNLOCK_LEVEL_ONLINE_") + option);
        gate->Close();
        gate->Continue();
    });
}

void WatchAdPanel::Continue() {
    if (isFromHome && HomeController::Instance) HomeController::Instance->OnPlayNow();
    if (isSkip) {
        // NextLevel is called directly, not NextLevelAfterSkip, which would ask the gate again.
        if (AppShell::Instance) AppShell::Instance->NextLevel();
    } else if (!isFromHome && WinGamePanel::Instance) {
        WinGamePanel::Instance->OnNext();
    }
}

void WatchAdPanel::Close() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    if (Anim()) Deactive();
    else ClosePanel();
}

// Closing this way resumes nothing and leaves the stored unlock time alone, so a wait in progress
// raises the gate at the next check.
void WatchAdPanel::OnClickOkButton() { Close(); }

void WatchAdPanel::ToHome() {
    Close();
    // A level still on screen is taken down here, before the shell is asked to go home.
    if (GameController* gc = GameController::Instance; gc && gc->node().activeInHierarchy()) {
        if (GameUI::Instance) GameUI::Instance->Deactive();
        gc->StopCorou();
        gc->ResetGame();
        if (gc->levelMap) gc->levelMap->HideLevel();
    }
    if (AppShell::Instance) AppShell::Instance->OnClickButtonHome();
}

void WatchAdPanel::ClosePanel() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    node().SetActive(false);
}

}  // namespace kegloop
