/*
 * Gives the game named accessors over one key-value store. Nearly all of them pass a key
 * descriptor, which carries the key text and its default, to a typed Get or Set, and those call
 * the store. Date-times take a longer path, through GetDateTime and SetDateTime, because they are
 * kept as text that has to be formatted and parsed. A read normally leaves the store as it was;
 * the exceptions are GetLastSpinTime and GetLevelStats, which write a first value when theirs is
 * absent, and the methods that call GetLevelStats. Values are not cached here, so each read
 * reflects the latest write to the store.
 */
#include "persistence/PrefInfo.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

namespace kegloop {

namespace {

// The app controller's values; it supplies them once it exists.
constexpr bool kTestMode = false;
// Counted in hours, so 0.05 is 180 seconds. The widened value is about 0.05000000075, which adds
// only some microseconds, and those are lost once the time is stored as whole seconds.
constexpr double kDailyWaitTime = double(0.05f);  // the single-precision 0.05 widened

// The localized name of a mode, as the free-hint key is spelled. The translated texts are
// not loaded by anything yet, so this is the name the lookup falls back to.
std::string_view LocalizedModeName(GameMode mode) { return PrefKey::Mode(mode); }

}  // namespace

engine::Prefs& PrefInfo::Store() { return engine::Prefs::Main(); }

// GetLevelStats and IsThisLevelFinished ask this before they touch the store. The setters do not,
// so progress is still written while it is on.
bool PrefInfo::TestMode() { return kTestMode; }
double PrefInfo::DailyWaitTime() { return kDailyWaitTime; }

// Typed access -------------------------------------------------------------------------------

int32_t PrefInfo::Get(const IntPref& p) { return Store().GetInt(p.key, p.def); }
void PrefInfo::Set(const IntPref& p, int32_t value) { Store().SetInt(p.key, value); }
float PrefInfo::Get(const FloatPref& p) { return Store().GetFloat(p.key, p.def); }
void PrefInfo::Set(const FloatPref& p, float value) { Store().SetFloat(p.key, value); }
// The comparison is with 1, not with zero: a stored 2 reads as false. The default goes through the
// same test, so it has to be turned into 1 or 0 first.
bool PrefInfo::Get(const FlagPref& p) { return Store().GetInt(p.key, p.def ? 1 : 0) == 1; }
void PrefInfo::Set(const FlagPref& p, bool value) { Store().SetInt(p.key, value ? 1 : 0); }
std::string PrefInfo::Get(const StringPref& p) { return Store().GetString(p.key, p.def); }
void PrefInfo::Set(const StringPref& p, std::string_view value) { Store().SetString(p.key, value); }
// The default is a calendar date, turned into an instant at each read, so it follows the time zone
// in force at that moment.
DateTime PrefInfo::Get(const DatePref& p) { return GetDateTime(p.key, ToDateTime(p.def)); }
void PrefInfo::Set(const DatePref& p, DateTime value) { SetDateTime(p.key, value); }
bool PrefInfo::HasKey(std::string_view key) { return Store().HasKey(key); }

// With no value stored, the formatted default takes the same path through the parser as stored
// text would. `fallback` is a named local because `text` may be a view of it and is used until the
// end of the method.
DateTime PrefInfo::GetDateTime(std::string_view key, DateTime def) {
    std::string fallback = FormatDateTime(def);
    std::string_view text = Store().PeekString(key, fallback);
    if (auto t = ParseDateTime(text)) return *t;
    // The store is not corrected here, so the same bad text warns again at each read until a
    // setter replaces it.
    engine::Log::Warning("prefs: \"", key, "\" holds \"", text, "\", not a date-time; reading ", fallback);
    // Parsing the fallback gives whole seconds, as a stored value would: a default of 14:05:09.7
    // comes back as 14:05:09. The raw `def` is returned only if its own text does not parse, for
    // example with a year above 9999.
    return ParseDateTime(fallback).value_or(def);
}

// Formatting drops the fraction of a second. The text names no time zone, so a later read takes it
// as local time in the zone of that moment.
void PrefInfo::SetDateTime(std::string_view key, DateTime value) { Store().SetString(key, FormatDateTime(value)); }

// Coins, ads and skins -----------------------------------------------------------------------

int PrefInfo::GetCoin() { return Get(PrefKey::Coin); }
void PrefInfo::SetCoin(int coin) { Set(PrefKey::Coin, coin); }
int PrefInfo::GetInterShowCount() { return Get(PrefKey::InterShowCount); }
void PrefInfo::SetInterShowCount(int t) { Set(PrefKey::InterShowCount, t); }
bool PrefInfo::IsUsingAd() { return Get(PrefKey::Ads); }
void PrefInfo::SetAd(bool use) { Set(PrefKey::Ads, use); }
int PrefInfo::GetBallTier() { return Get(PrefKey::BallTier); }
void PrefInfo::SetBallTier(int t) { Set(PrefKey::BallTier, t); }
int PrefInfo::GetPinTier() { return Get(PrefKey::PinTier); }
void PrefInfo::SetPinTier(int t) { Set(PrefKey::PinTier, t); }
int PrefInfo::GetCurrentFreePin() { return Get(PrefKey::CurrentFreePin); }
void PrefInfo::SetCurrentFreePin(int t) { Set(PrefKey::CurrentFreePin, t); }
int PrefInfo::GetTrialPin() { return Get(PrefKey::TrialPin); }
void PrefInfo::SetTrialPin(int t) { Set(PrefKey::TrialPin, t); }
int PrefInfo::GetTrialTime() { return Get(PrefKey::TrialTime); }
void PrefInfo::SetTrialTime(int t) { Set(PrefKey::TrialTime, t); }
int PrefInfo::GetLastUsePin() { return Get(PrefKey::LastUsePin); }
void PrefInfo::SetLastUsePin(int t) { Set(PrefKey::LastUsePin, t); }
int PrefInfo::GetHumanSkinID() { return Get(PrefKey::HumanSkin); }

void PrefInfo::SetHumanSkinID(int t) {
    engine::Log::Info("SET SKIN ", t);
    Set(PrefKey::HumanSkin, t);
}

// Play history ---------------------------------------------------------------------------------

DateTime PrefInfo::SetLastTimePlay(DateTime time) {
    Set(PrefKey::LastTime, time);
    // The caller gets back the exact value passed in, fraction included, whereas GetLastTimePlay
    // returns it cut to whole seconds.
    return time;
}
DateTime PrefInfo::GetLastTimePlay() { return Get(PrefKey::LastTime); }
bool PrefInfo::GetRemindUpdate(int code) { return Get(PrefKey::RemindUpdate(code)); }
void PrefInfo::SetRemindUpdate(int code) { Set(PrefKey::RemindUpdate(code), true); }
void PrefInfo::SetSelectedLevel(int level, GameMode mode) { Set(PrefKey::SelectedLevel(mode), level); }
int PrefInfo::GetSelectedLevel(GameMode mode) { return Get(PrefKey::SelectedLevel(mode)); }
int PrefInfo::GetTotalPlayTime() { return Get(PrefKey::TotalPlayTime); }
void PrefInfo::SetTotalPlayTime(int total) { Set(PrefKey::TotalPlayTime, total); }
// This count is kept apart from the per-level stats: SetLevelStats does not raise it. A caller
// that unlocks a level has to update both, since GetTotalFinishedLevel combines them.
int PrefInfo::GetTotalUnlockedLevel(GameMode mode) { return Get(PrefKey::TotalUnlockedLevel(mode)); }
void PrefInfo::SetTotalUnlockedLevel(int total, GameMode mode) { Set(PrefKey::TotalUnlockedLevel(mode), total); }

// Test mode answers before the key is built, so it neither reads the store nor writes the first
// entry for level 1.
LevelStats PrefInfo::GetLevelStats(int level, GameMode mode) {
    if (TestMode()) return {true, true, false, true};
    StringPref key = PrefKey::LevelStats(level, mode);
    // Level 1 of Normal has no earlier level to unlock it, so the first read stores "1000" for it.
    // Checking for the key, not the value, keeps a later write from being overwritten.
    if (level == 1 && mode == GameMode::Normal && !HasKey(key.key))
        SetLevelStats(1, GameMode::Normal, true, false, false, false);
    // The view is taken after the possible write above, so it shows the new entry and is not held
    // across a change to the store.
    std::string_view s = Store().PeekString(key.key, key.def);
    // Any character but '0' counts as set. The text "11" therefore reads as unlocked and finished,
    // with the other two flags false.
    auto flag = [&](size_t i) { return i < s.size() && s[i] != '0'; };  // a short string lacks the rest
    return {flag(0), flag(1), flag(2), flag(3)};
}

void PrefInfo::SetLevelStats(int level, GameMode mode, bool isUnlocked, bool isFinished, bool isSkipped,
                             bool isFullyFinished) {
    // The order of the characters is the saved format and has to match the indexes in
    // GetLevelStats. There is no terminating zero, which is why the length 4 is passed explicitly
    // below.
    const char text[4] = {isUnlocked ? '1' : '0', isFinished ? '1' : '0', isSkipped ? '1' : '0',
                          isFullyFinished ? '1' : '0'};
    Set(PrefKey::LevelStats(level, mode), std::string_view(text, 4));
}

// Takes levels as played in order, so only the last unlocked one can still be open. With 7
// unlocked the answer is 7 if level 7 is finished or skipped, otherwise 6. With none unlocked it
// returns 0 early, which avoids asking for the stats of level 0 and an answer of -1.
int PrefInfo::GetTotalFinishedLevel(GameMode mode) {
    int t = GetTotalUnlockedLevel(mode);
    if (t == 0) return 0;
    LevelStats stats = GetLevelStats(t, mode);
    return stats.isFinished || stats.isSkipped ? t : t - 1;
}

void PrefInfo::SetChapterUnlock(int chapter, GameMode mode) { Set(PrefKey::ChapterUnlock(chapter, mode), true); }

bool PrefInfo::GetChapterUnlock(int chapter, GameMode mode) {
    return chapter == 0 || Get(PrefKey::ChapterUnlock(chapter, mode));
}

int PrefInfo::GetLanguage() { return Get(PrefKey::LanguageKey); }
// The SetLanguage template in the header casts its enum or integer to int and ends here, which
// keeps the store access out of the header.
void PrefInfo::SetLanguageValue(int key) { Set(PrefKey::LanguageKey, key); }

// Older accessors ------------------------------------------------------------------------------

float PrefInfo::GetTotalTime() { return Get(PrefKey::TotalTime); }
void PrefInfo::SetTotalTime(float t) { Set(PrefKey::TotalTime, t); }
int PrefInfo::GetUpgradeLiveAdTotal() { return Get(PrefKey::UpgradeLiveAdTotal); }
void PrefInfo::SetUpgradeLiveAdTotal(int t) { Set(PrefKey::UpgradeLiveAdTotal, t); }
int PrefInfo::GetUpgradeLiveIAPTotal() { return Get(PrefKey::UpgradeLiveIAPTotal); }
void PrefInfo::SetUpgradeLiveIAPTotal(int t) { Set(PrefKey::UpgradeLiveIAPTotal, t); }
int PrefInfo::GetCoolDownTime() { return Get(PrefKey::CoolDownTime); }
void PrefInfo::SetCoolDownTime(int t) { Set(PrefKey::CoolDownTime, t); }
int PrefInfo::GetTotalHeartSpent() { return Get(PrefKey::TotalHeartSpent); }
void PrefInfo::SetTotalHeartSpent(int t) { Set(PrefKey::TotalHeartSpent, t); }
bool PrefInfo::GetDailyGift(int day) { return Get(PrefKey::DailyGiftDay(day)); }
// Like the other flag setters that take no value, this can only turn the flag on. Clearing one
// takes the typed Set with false.
void PrefInfo::SetDailyGift(int day) { Set(PrefKey::DailyGiftDay(day), true); }
int PrefInfo::GetSelectedCharacter() { return Get(PrefKey::SelectedCharacter); }
void PrefInfo::SetSelectedCharacter(int id) { Set(PrefKey::SelectedCharacter, id); }
int PrefInfo::GetSelectedPet() { return Get(PrefKey::SelectedPet); }
void PrefInfo::SetSelectedPet(int id) { Set(PrefKey::SelectedPet, id); }
// The default comes from the caller instead of the key descriptor. Until a value is stored,
// callers that pass different defaults get different answers.
int PrefInfo::GetCharacterAdRemain(int id, int def) { return Store().GetInt(PrefKey::CharacterAdRemain(id), def); }
void PrefInfo::SetCharacterAdRemain(int id, int remain) { Store().SetInt(PrefKey::CharacterAdRemain(id), remain); }
bool PrefInfo::GetItem(int id) { return Get(PrefKey::Item(id)); }
void PrefInfo::SetItem(int id) { Set(PrefKey::Item(id), true); }
bool PrefInfo::GetItemGroup(int id) { return Get(PrefKey::ItemGroup(id)); }
void PrefInfo::SetItemGroup(int id) { Set(PrefKey::ItemGroup(id), true); }
bool PrefInfo::GetPurchaseAds() { return Get(PrefKey::PurchaseAds); }
void PrefInfo::SetPurchaseAds() { Set(PrefKey::PurchaseAds, true); }
int PrefInfo::GetHeartFree() { return Get(PrefKey::HeartFree); }
void PrefInfo::SetHeartFree(int t) { Set(PrefKey::HeartFree, t); }
int PrefInfo::GetHeartNoads() { return Get(PrefKey::HeartNoads); }
void PrefInfo::SetHeartNoads(int t) { Set(PrefKey::HeartNoads, t); }
int PrefInfo::GetHeartMax() { return Get(PrefKey::HeartMax); }
void PrefInfo::SetHeartMax(int t) { Set(PrefKey::HeartMax, t); }
// A plain int under its own descriptor, separate from the date-time that GetLastHeartTime reads;
// setting one does not move the other.
int PrefInfo::GetLastTimeHeart() { return Get(PrefKey::LastTimeHeart); }
void PrefInfo::SetLastTimeHeart(int t) { Set(PrefKey::LastTimeHeart, t); }
// The enum is saved as its number, so renumbering GameMode would change what existing saves mean.
GameMode PrefInfo::GetSelectedEvent() { return GameMode(Get(PrefKey::SelectedEvent)); }
void PrefInfo::SetSelectedEvent(GameMode mode) { Set(PrefKey::SelectedEvent, int32_t(mode)); }

DateTime PrefInfo::GetNextLevelTime() {
    // ratio<3600> makes the double a count of hours. The explicit cast is needed because a
    // floating-point duration does not convert to the clock's integer ticks by itself.
    auto wait = std::chrono::duration_cast<DateTime::duration>(std::chrono::duration<double, std::ratio<3600>>(DailyWaitTime()));
    // With nothing stored this gives 1 January 1900, 00:03:00, which is long past, so a first run
    // has no wait left.
    return GetDateTime(PrefKey::NextLevelTime, ToDateTime({1900, 1, 1}) + wait);
}
void PrefInfo::SetNextLevelTime(DateTime t) { SetDateTime(PrefKey::NextLevelTime, t); }
DateTime PrefInfo::GetLastLevelTime(DateTime def) { return GetDateTime(PrefKey::LastLevelTime, def); }
void PrefInfo::SetLastLevelTime(DateTime t) { SetDateTime(PrefKey::LastLevelTime, t); }
// The default is not written, so until SetLastHeartTime is called each read returns the current
// time and the elapsed time stays near zero.
DateTime PrefInfo::GetLastHeartTime() { return GetDateTime(PrefKey::LastHeartTime, DateTimeNow()); }
void PrefInfo::SetLastHeartTime(DateTime t) { SetDateTime(PrefKey::LastHeartTime, t); }

DateTime PrefInfo::GetLastDailyRewardTime() {
    // Read on 23 December with nothing stored, this gives 18 December at 00:00. It subtracts 120
    // real hours, so a clock change in between shifts the local hour.
    return GetDateTime(PrefKey::LastDailyRewardTime, LocalMidnight(DateTimeNow()) - std::chrono::hours(24 * 5));
}
void PrefInfo::SetLastDailyRewardTime(DateTime t) { SetDateTime(PrefKey::LastDailyRewardTime, t); }

DateTime PrefInfo::GetLastSpinTime() {
    // Unlike the other date getters, this one saves its default, so the key exists after the first
    // read and HasKey then answers true.
    if (!HasKey(PrefKey::LastSpinTime.key)) Set(PrefKey::LastSpinTime, ToDateTime(PrefKey::LastSpinTime.def));
    return Get(PrefKey::LastSpinTime);
}
void PrefInfo::SetLastSpinTime(DateTime t) { Set(PrefKey::LastSpinTime, t); }

bool PrefInfo::GetFacebookService() { return Get(PrefKey::FacebookService); }
void PrefInfo::SetFacebookService(bool on) { Set(PrefKey::FacebookService, on); }
int PrefInfo::GetFacebookServiceLevel() { return Get(PrefKey::FacebookServiceLevel); }
void PrefInfo::SetFacebookServiceLevel(int t) { Set(PrefKey::FacebookServiceLevel, t); }
int PrefInfo::GetFacebookServiceFrequent() { return Get(PrefKey::FacebookServiceFrequent); }
void PrefInfo::SetFacebookServiceFrequent(int t) { Set(PrefKey::FacebookServiceFrequent, t); }
int PrefInfo::GetShowAdDelay() { return Get(PrefKey::ShowAdDelay); }
void PrefInfo::SetShowAdDelay(int t) { Set(PrefKey::ShowAdDelay, t); }
int PrefInfo::GetHardestModePhase() { return Get(PrefKey::HardestModePhase); }
void PrefInfo::SetHardestModePhase(int t) { Set(PrefKey::HardestModePhase, t); }
void PrefInfo::SetHint(GameMode mode, int level) { Set(PrefKey::Hint(mode, level), true); }
int PrefInfo::GetMultipleHint(GameMode mode, int level) { return Get(PrefKey::MultipleHint(mode, level)); }

int PrefInfo::SetMultipleHint(GameMode mode, int level, int value) {
    Set(PrefKey::MultipleHint(mode, level), value);
    return value;
}

int PrefInfo::GetTotalHint() { return Get(PrefKey::TotalHint); }
void PrefInfo::SetTotalHint(int t) { Set(PrefKey::TotalHint, t); }
int PrefInfo::GetTotalSkip() { return Get(PrefKey::TotalSkipOld); }
void PrefInfo::SetTotalSkip(int t) { Set(PrefKey::TotalSkipOld, t); }

// This flag is separate from the finished flag in the level's stats string. SetThisLevelFinished
// writes only this one, so GetTotalFinishedLevel does not notice it.
bool PrefInfo::IsThisLevelFinished(int level, GameMode mode) {
    return TestMode() || Get(PrefKey::Finish(mode, level));
}
void PrefInfo::SetThisLevelFinished(int level, GameMode mode) { Set(PrefKey::Finish(mode, level), true); }

int PrefInfo::GetTotalCut() { return Get(PrefKey::TotalCutAll); }
void PrefInfo::AddCut() { Set(PrefKey::TotalCutAll, GetTotalCut() + 1); }
int PrefInfo::GetGiftProgress() { return Get(PrefKey::GiftProgress); }
void PrefInfo::SetGiftProgress(int t) { Set(PrefKey::GiftProgress, t); }
int PrefInfo::GetRewardAdCount() { return Get(PrefKey::AdCount); }
// With 4 stored, passing 0 stores 5. Since 0 means "one more", this method cannot set the count
// back to zero.
void PrefInfo::SetRewardAdCount(int t) { Set(PrefKey::AdCount, t == 0 ? GetRewardAdCount() + 1 : t); }
int PrefInfo::GetArchivementLevel(int id) { return Get(PrefKey::ArchivementLevel(id)); }

void PrefInfo::SetArchivementLevel(int id, int level) {
    // The same convention as SetRewardAdCount, kept per id: level 0 turns a stored 2 into 3, and
    // level 7 stores 7.
    Set(PrefKey::ArchivementLevel(id), level == 0 ? GetArchivementLevel(id) + 1 : level);
}

int PrefInfo::GetEffectSlice() { return Get(PrefKey::EffectSlice); }
void PrefInfo::SetEffectSlice(int t) { Set(PrefKey::EffectSlice, t); }
int PrefInfo::GetDayDailyChallenge() { return Get(PrefKey::DayDailyChallenge); }
void PrefInfo::SetDayDailyChallenge(int t) { Set(PrefKey::DayDailyChallenge, t); }
// The star totals per chapter, per level, per mode and overall are stored independently. None is
// summed from another, so the caller has to update each one that a new star affects.
int PrefInfo::GetTotalStarChapter(int chapter, GameMode mode) { return Get(PrefKey::TotalStarChapter(chapter, mode)); }
void PrefInfo::SetTotalStarChapter(int chapter, GameMode mode, int total) {
    Set(PrefKey::TotalStarChapter(chapter, mode), total);
}
int PrefInfo::GetTotalStarLevel(int level, GameMode mode) { return Get(PrefKey::TotalStarLevel(level, mode)); }
void PrefInfo::SetTotalStarLevel(int level, GameMode mode, int total) { Set(PrefKey::TotalStarLevel(level, mode), total); }
int PrefInfo::GetTotalStarMode(GameMode mode) { return Get(PrefKey::TotalStarMode(mode)); }
void PrefInfo::SetTotalStarMode(GameMode mode, int total) { Set(PrefKey::TotalStarMode(mode), total); }
int PrefInfo::GetTotalStar() { return Get(PrefKey::TotalStar); }
void PrefInfo::SetTotalStar(int total) { Set(PrefKey::TotalStar, total); }
// Id 0 counts as owned from the start, with no entry needed. GetPet has no such exception, so pet
// 0 depends on its stored flag.
bool PrefInfo::GetEffect(int id) { return id == 0 || Get(PrefKey::Effect(id)); }
void PrefInfo::SetEffect(int id) { Set(PrefKey::Effect(id), true); }
bool PrefInfo::GetCharacter(int id) { return id == 0 || Get(PrefKey::Character(id)); }
void PrefInfo::SetCharacter(int id) { Set(PrefKey::Character(id), true); }
bool PrefInfo::GetPet(int id) { return Get(PrefKey::Pet(id)); }
void PrefInfo::SetPet(int id) { Set(PrefKey::Pet(id), true); }
bool PrefInfo::GetDailyDay(int day) { return Get(PrefKey::DailyDay(day)); }
void PrefInfo::SetDailyDay(int day) { Set(PrefKey::DailyDay(day), true); }

// The mode's name becomes part of the key. The getter and the setter must take it from the same
// function, or hints already received would look unclaimed.
bool PrefInfo::GetDidReceivedFreeHint(int level, GameMode mode) {
    return Get(PrefKey::DidReceivedFreeHint(level, LocalizedModeName(mode)));
}
void PrefInfo::SetDidReceivedFreeHint(int level, GameMode mode) {
    Set(PrefKey::DidReceivedFreeHint(level, LocalizedModeName(mode)), true);
}

// Every id answers the same: the hardest mode stays locked.
bool PrefInfo::IsHardestModeUnlocked([[maybe_unused]] int id) {
    GetTotalFinishedLevel(GameMode::Normal);  // may mark level 1 unlocked; the answer does not depend on it
    return false;
}

}  // namespace kegloop
