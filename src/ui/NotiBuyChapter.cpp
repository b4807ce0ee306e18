/*
 * Runs the timed offer of a premium chapter. DisplayOutGame fills in the texts and stores when the
 * chapter was first offered; OnEnable derives the time left from that stamp and starts the
 * countdown, which Tick lowers until the chapter opens. A rewarded video opens the same single
 * chapter early, while a purchase opens them all. LoadChapter applies the same stamps and wait
 * table without needing the panel.
 */
#include "ui/NotiBuyChapter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/framework/AppShell.h"
#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "game/effects/EffectController.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "persistence/PrefKeys.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"
#include "ui/HomeController.h"

namespace kegloop {

using engine::Log;

namespace premium {

DateTime Now() { return testNow ? *testNow : DateTimeNow(); }

// An entry must be a number from start to end, apart from spaces around it. A dropped entry leaves
// no gap, so the waits after it move one chapter earlier: "1,x,5" gives {1, 5}.
std::vector<double> ParseWaitTable(const std::string& text) {
    std::vector<double> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        double v = std::strtod(part.c_str(), &end);
        while (end && *end == ' ') ++end;
        // The empty test is needed because strtod turns an empty entry into 0, which would pass as
        // no wait at all. The finite test turns away "inf" and "nan", which strtod accepts.
        if (part.empty() || !end || *end != '\0' || !std::isfinite(v) || v < 0) {
            Log::Error("Premium chapters: wait \"", part, "\" is not a number of minutes; dropped");
            continue;
        }
        out.push_back(v);
    }
    return out;
}

// The table is indexed from the first premium chapter. With start 11 and {1, 2, 5}, chapter 12 has
// index 1 and waits 120 seconds; chapter 14 has index 3 and gets none.
std::optional<double> WaitSeconds(int chapter, int start, const std::vector<double>& table) {
    int i = chapter - start;
    // The table was indexed unchecked: a chapter before the first premium one read before it.
    if (i < 0 || i >= int(table.size())) return std::nullopt;
    return table[size_t(i)] * 60.0;
}

// Fractions of a second are cut off: 3725.9 shows as 01:02:05. Hours don't wrap into days, so they
// may grow past two digits.
std::string FormatCountdown(double seconds) {
    long s = seconds > 0 ? long(seconds) : 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "<color=#F05F0C>%02ld:%02ld:%02ld</color>", s / 3600, (s % 3600) / 60, s % 60);
    return buf;
}

void LoadChapter(DateTime now) {
    std::vector<double> table = ParseWaitTable(PrefInfo::Get(PrefKey::NotiTimePremiumChapter));
    int start = PrefInfo::Get(PrefKey::ChapterPremiumStart2);
    for (size_t i = 0; i < table.size(); ++i) {
        int b = start + int(i);
        KeyText key = PrefKey::AutoUnlockPremiumChapter(b);
        // Without a stamp the chapter was never offered and its wait hasn't begun, so even a wait
        // of 0 doesn't open it.
        if (!PrefInfo::HasKey(key)) continue;
        // Compared in minutes, the unit of the table. With a wait of 5, a chapter first offered 6
        // minutes ago opens.
        double minutes = std::chrono::duration<double>(now - PrefInfo::GetDateTime(key, now)).count() / 60.0;
        if (minutes >= table[i] && PrefInfo1::Instance) PrefInfo1::Instance->SetChapterState(b);
    }
}

}  // namespace premium

namespace {
double SecondsSince(std::string_view key, DateTime now) {
    return std::chrono::duration<double>(now - PrefInfo::GetDateTime(key, now)).count();
}
}  // namespace

NotiBuyChapter* NotiBuyChapter::Instance = nullptr;

void NotiBuyChapter::Fields(engine::FieldVisitor& v) {
    PanelInterface::Fields(v);
    v("welcomeChapterTxt", welcomeChapterTxt);
    v("nextChapter", nextChapter);
    v("watchTxt", watchTxt);
    v("buyTxt", buyTxt);
    v("countDownText", countDownText);
    v("chap", chap);
}

const engine::MethodTable* NotiBuyChapter::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("OnClickWatch", &NotiBuyChapter::OnClickWatch)
                                                 .Add("OnClickBuy", &NotiBuyChapter::OnClickBuy)
                                                 .Add("OnClose", &NotiBuyChapter::OnClose);
    return &table;
}

void NotiBuyChapter::Awake() {
    Instance = this;
    ReadSettings();
}
void NotiBuyChapter::OnDestroy() {
    SaveRemaining();
    // Cleared only if it still points here, so a newer panel that has taken over the pointer keeps
    // it.
    if (Instance == this) Instance = nullptr;
}

void NotiBuyChapter::ReadSettings() {
    timeDelay = premium::ParseWaitTable(PrefInfo::Get(PrefKey::NotiTimePremiumChapter));
    chapter_premium_start = PrefInfo::Get(PrefKey::ChapterPremiumStart2);
}

void NotiBuyChapter::DisplayOutGame() {
    ReadSettings();
    if (AppShell* app = AppShell::Instance) {
        app->current = screen::endchapter;
        app->ShowTopBar(0);
    }
    if (welcomeChapterTxt)
        welcomeChapterTxt->SetText("Welcome to <color=#F05F0C>CHAPTER " + std::to_string(chap) + "</color>");
    if (nextChapter) nextChapter->SetText("This chapter is PREMIUM!");
    if (watchTxt) watchTxt->SetText("UNLOCK CHAPTER " + std::to_string(chap) + " NOW!");
    KeyText first = PrefKey::AutoUnlockPremiumChapter(chap);
    // The stamp is written once per chapter. Showing the offer again must not restart the wait.
    if (!PrefInfo::HasKey(first)) {
        DateTime now = premium::Now();
        PrefInfo::SetDateTime(first, now);
        PrefInfo::SetDateTime(PrefKey::NotiTimePremiumChapterCountdown, now);
        // A chapter with no wait in the table stores 60 seconds here, though OnEnable shows no
        // countdown for it.
        totalTime = float(premium::WaitSeconds(chap, chapter_premium_start, timeDelay).value_or(60));
        PrefInfo::Set(FloatPref{PrefKey::NotiTimePremiumChapterCountdownTime, 0}, totalTime);
    }
    // Shown before this ran, the countdown read the wait as it was: read it again.
    if (node().activeInHierarchy()) OnEnable();
}

void NotiBuyChapter::OnEnable() {
    if (AppShell::Instance) AppShell::Instance->current = screen::endchapter;
    FireBaseManager::LogEvent("premium_show");
    if (MasterControl::Instance) MasterControl::Instance->CheckInternet();
    Log::Info("Show 2");
    ReadSettings();
    // DisplayOutGame calls OnEnable directly, so a countdown may already be running. Two at once
    // would take two seconds off for each one that passes.
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    std::optional<double> wait = premium::WaitSeconds(chap, chapter_premium_start, timeDelay);
    // Outside the table there is no timer: the label is hidden and only the video or the purchase
    // opens the chapter. Being past the table is normal, being before the first premium chapter is
    // logged as an error.
    if (chap >= chapter_premium_start + int(timeDelay.size()) || !wait) {
        if (countDownText) countDownText->node().SetActive(false);
        if (chap < chapter_premium_start) Log::Error("Premium chapters: chapter ", chap, " is before the first premium one");
        return;
    }
    if (countDownText) countDownText->node().SetActive(true);
    // Each chapter counts from its own first showing; the remaining-time keys are shared
    // by every chapter, so another chapter's leftover must not be read as this one's.
    DateTime now = premium::Now();
    KeyText first = PrefKey::AutoUnlockPremiumChapter(chap);
    // A wait of 300 seconds first shown 120 seconds ago leaves 180. If more time has passed than
    // the wait, the result is negative and the countdown's opening Tick opens the chapter.
    totalTime = PrefInfo::HasKey(first) ? float(*wait - SecondsSince(first, now)) : float(*wait);
    Log::Info("total time: ", totalTime);
    countdown_ = StartCoroutine(CountDown());
}

void NotiBuyChapter::OnDisable() {
    SaveRemaining();
    Log::Info("disable");
}

// Of these two values only the time is read back here, by OnApplicationFocus; OnEnable works from
// the chapter's own stamp.
void NotiBuyChapter::SaveRemaining() {
    PrefInfo::SetDateTime(PrefKey::NotiTimePremiumChapterCountdown, premium::Now());
    PrefInfo::Set(FloatPref{PrefKey::NotiTimePremiumChapterCountdownTime, 0}, totalTime);
}

void NotiBuyChapter::OnApplicationFocus(bool focus) {
    if (!focus) {
        PrefInfo::SetDateTime(PrefKey::NotiTimePremiumChapterCountdown, premium::Now());
        return;
    }
    if (!node().activeInHierarchy() || !countdown_) return;
    // Takes off the time spent away since focus was lost. With 90 seconds left, 40 away leave 50;
    // 100 away leave -10, and the Tick below opens the chapter.
    totalTime -= float(SecondsSince(PrefKey::NotiTimePremiumChapterCountdown, premium::Now()));
    Tick(0);
}

// Tick(0) takes no time off: it redraws the label and checks whether the wait is over.
void NotiBuyChapter::Tick(double seconds) {
    totalTime -= float(seconds);
    if (countDownText) countDownText->SetText(premium::FormatCountdown(totalTime));
    if (totalTime <= 0) {
        Unlock();
        Deactive();
    }
}

engine::Routine NotiBuyChapter::CountDown() {
    // Shows the time at once instead of after the first second.
    Tick(0);
    while (totalTime > 0) {
        co_await engine::Wait::SecondsRealtime(1);
        Tick(1);
    }
}

// Shared by the timer and the video. Clearing the id also tells OnApplicationFocus that no
// countdown is left to adjust.
void NotiBuyChapter::Unlock() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    if (PrefInfo1::Instance) PrefInfo1::Instance->SetChapterState(chap);
}

void NotiBuyChapter::PressSteps() {
    if (SoundManager::Instance) {
        SoundManager::Instance->StopSFX();
        SoundManager::Instance->ButtonSfx();
    }
    if (EffectController::Instance) EffectController::Instance->ClearFireWorkEndChapter();
}

void NotiBuyChapter::OnClickWatch() {
    PressSteps();
    if (AppShell::Instance && AppShell::Instance->isTest) {
        OnReward();
        return;
    }
    if (!MasterControl::Instance) return;
    // The answer comes later, when the panel may be gone, so the callback looks it up by id before
    // touching it. A failed video changes nothing.
    MasterControl::Instance->ShowRewardedAd([this, id = Id()](bool ok, bool) {
        if (ok && engine::Object::Find(id)) OnReward();
    });
}

void NotiBuyChapter::OnReward() {
    if (AppShell::Instance) AppShell::Instance->SetRewardUser();
    Unlock();
    FireBaseManager::LogEvent("premium_unlock_chapter_ads_" + (AppShell::Instance ? AppShell::Instance->placePremium : "") +
                              "_" + std::to_string(chap));
    Deactive();
}

void NotiBuyChapter::OnClickBuy() {
    PressSteps();
    // Every chapter opens only once the store reports the purchase (it opened for nothing).
    if (!MasterControl::Instance) {
        Log::Error("Premium chapters: no store to buy the chapters from");
        return;
    }
    // Guarded by id like the video; without a successful purchase the offer stays as it is.
    MasterControl::Instance->BuyProduct(MasterControl::kAllChapters, [this, id = Id()](bool ok) {
        if (ok && engine::Object::Find(id)) OnReward1();
    });
}

void NotiBuyChapter::OnReward1() {
    if (PrefInfo1::Instance) PrefInfo1::Instance->OnBuyAllChapter(PrefInfo1::ChapterTotal());
    FireBaseManager::LogEvent("premium_unlock_all_" + (AppShell::Instance ? AppShell::Instance->placePremium : ""));
    // This path doesn't go through Unlock, so it has to stop the countdown itself.
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
    Deactive();
}

// Brings back the level view before hiding; OnClose hides the offer and does nothing else.
void NotiBuyChapter::ClosePanel() {
    if (HomeController::Instance) HomeController::Instance->ActiveLevel();
    OnClose();
}

void NotiBuyChapter::OnClose() { node().SetActive(false); }

}  // namespace kegloop
