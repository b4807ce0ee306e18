// Typed access to the stored preferences (static; keeps no state of its own). Every read
// names its default and never fails. Keys and defaults live in PrefKeys.h; the store is
// engine::Prefs::Main().
//
// Flags are ints: the readers here take exactly 1 as true. Date-times are ISO 8601 local
// text; one that does not parse reads as its default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/types/GameMode.h"
#include "persistence/DateTime.h"
#include "persistence/PrefKeys.h"

namespace engine {
class Prefs;
}

namespace kegloop {

/// The four flags of a level's stats string.
struct LevelStats {
    bool isUnlocked = false;
    bool isFinished = false;
    bool isSkipped = false;
    bool isFullyFinished = false;
};

class PrefInfo {
public:
    /// The store every accessor reads and writes.
    static engine::Prefs& Store();

    // Typed access by key --------------------------------------------------------------------
    static int32_t Get(const IntPref& p);
    static void Set(const IntPref& p, int32_t value);
    static float Get(const FloatPref& p);
    static void Set(const FloatPref& p, float value);
    static bool Get(const FlagPref& p);
    static void Set(const FlagPref& p, bool value);
    static std::string Get(const StringPref& p);
    static void Set(const StringPref& p, std::string_view value);
    static DateTime Get(const DatePref& p);
    static void Set(const DatePref& p, DateTime value);
    static bool HasKey(std::string_view key);
    /// A date-time under `key`, or `def` (formatted and parsed back, so whole seconds).
    static DateTime GetDateTime(std::string_view key, DateTime def);
    static void SetDateTime(std::string_view key, DateTime value);

    // Coins, ads and skins ----------------------------------------------------------------
    static int GetCoin();
    static void SetCoin(int coin);
    static int GetInterShowCount();
    static void SetInterShowCount(int t);
    static bool IsUsingAd();
    static void SetAd(bool use);
    static int GetBallTier();
    static void SetBallTier(int t);
    static int GetPinTier();
    static void SetPinTier(int t);
    static int GetCurrentFreePin();
    static void SetCurrentFreePin(int t);
    static int GetTrialPin();
    static void SetTrialPin(int t);
    static int GetTrialTime();
    static void SetTrialTime(int t);
    static int GetLastUsePin();
    static void SetLastUsePin(int t);
    static int GetHumanSkinID();
    /// Logs "SET SKIN " and the value, then stores it.
    static void SetHumanSkinID(int t);

    // Play history --------------------------------------------------------------------------
    /// Stores `time` and returns it.
    static DateTime SetLastTimePlay(DateTime time);
    static DateTime GetLastTimePlay();
    static bool GetRemindUpdate(int code);
    /// Marks the update reminder of that version code as shown.
    static void SetRemindUpdate(int code);
    static void SetSelectedLevel(int level, GameMode mode);
    static int GetSelectedLevel(GameMode mode);
    static int GetTotalPlayTime();
    static void SetTotalPlayTime(int total);
    static int GetTotalUnlockedLevel(GameMode mode);
    static void SetTotalUnlockedLevel(int total, GameMode mode);
    /// Level 1 of Normal reads (and is stored as) unlocked the first time.
    static LevelStats GetLevelStats(int level, GameMode mode);
    static void SetLevelStats(int level, GameMode mode, bool isUnlocked, bool isFinished, bool isSkipped,
                              bool isFullyFinished);
    static int GetTotalFinishedLevel(GameMode mode);
    /// Marks the chapter as unlocked.
    static void SetChapterUnlock(int chapter, GameMode mode);
    /// True for chapter 0 without reading.
    static bool GetChapterUnlock(int chapter, GameMode mode);
    /// The integer value of the chosen `Language`.
    static int GetLanguage();
    template <typename L> static void SetLanguage(L key) {
        static_assert(std::is_enum_v<L> || std::is_integral_v<L>);
        SetLanguageValue(static_cast<int>(key));
    }

    // Older accessors, kept with their keys --------------------------------------------------
    static float GetTotalTime();
    static void SetTotalTime(float t);
    static int GetUpgradeLiveAdTotal();
    static void SetUpgradeLiveAdTotal(int t);
    static int GetUpgradeLiveIAPTotal();
    static void SetUpgradeLiveIAPTotal(int t);
    static int GetCoolDownTime();
    static void SetCoolDownTime(int t);
    static int GetTotalHeartSpent();
    static void SetTotalHeartSpent(int t);
    static bool GetDailyGift(int day);
    static void SetDailyGift(int day);
    static int GetSelectedCharacter();
    static void SetSelectedCharacter(int id);
    static int GetSelectedPet();
    static void SetSelectedPet(int id);
    static int GetCharacterAdRemain(int id, int def);
    static void SetCharacterAdRemain(int id, int remain);
    static bool GetItem(int id);
    static void SetItem(int id);
    static bool GetItemGroup(int id);
    static void SetItemGroup(int id);
    static bool GetPurchaseAds();
    static void SetPurchaseAds();
    static int GetHeartFree();
    static void SetHeartFree(int t);
    static int GetHeartNoads();
    static void SetHeartNoads(int t);
    static int GetHeartMax();
    static void SetHeartMax(int t);
    static int GetLastTimeHeart();
    static void SetLastTimeHeart(int t);
    static GameMode GetSelectedEvent();
    static void SetSelectedEvent(GameMode mode);
    /// Default: 1 January 1900 plus the daily wait.
    static DateTime GetNextLevelTime();
    static void SetNextLevelTime(DateTime t);
    static DateTime GetLastLevelTime(DateTime def);
    static void SetLastLevelTime(DateTime t);
    /// Default: now.
    static DateTime GetLastHeartTime();
    static void SetLastHeartTime(DateTime t);
    /// Default: midnight today minus 5 days.
    static DateTime GetLastDailyRewardTime();
    static void SetLastDailyRewardTime(DateTime t);
    /// When absent, stores 1 January 2014 first.
    static DateTime GetLastSpinTime();
    static void SetLastSpinTime(DateTime t);
    static bool GetFacebookService();
    static void SetFacebookService(bool on);
    static int GetFacebookServiceLevel();
    static void SetFacebookServiceLevel(int t);
    static int GetFacebookServiceFrequent();
    static void SetFacebookServiceFrequent(int t);
    static int GetShowAdDelay();
    static void SetShowAdDelay(int t);
    static int GetHardestModePhase();
    static void SetHardestModePhase(int t);
    static void SetHint(GameMode mode, int level);
    static int GetMultipleHint(GameMode mode, int level);
    /// Returns the value it stored.
    static int SetMultipleHint(GameMode mode, int level, int value);
    static int GetTotalHint();
    static void SetTotalHint(int t);
    /// "TotalSkip" with default 1 (PrefInfo1 reads the same key with default 0).
    static int GetTotalSkip();
    static void SetTotalSkip(int t);
    /// True for every level while the developers' test mode is on.
    static bool IsThisLevelFinished(int level, GameMode mode);
    static void SetThisLevelFinished(int level, GameMode mode);
    static int GetTotalCut();
    static void AddCut();
    static int GetGiftProgress();
    static void SetGiftProgress(int t);
    static int GetRewardAdCount();
    /// 0 counts one more; any other value is stored as it is.
    static void SetRewardAdCount(int t);
    static int GetArchivementLevel(int id);
    /// 0 counts one more; any other value is stored as it is.
    static void SetArchivementLevel(int id, int level);
    static int GetEffectSlice();
    static void SetEffectSlice(int t);
    static int GetDayDailyChallenge();
    static void SetDayDailyChallenge(int t);
    static int GetTotalStarChapter(int chapter, GameMode mode);
    static void SetTotalStarChapter(int chapter, GameMode mode, int total);
    static int GetTotalStarLevel(int level, GameMode mode);
    static void SetTotalStarLevel(int level, GameMode mode, int total);
    static int GetTotalStarMode(GameMode mode);
    static void SetTotalStarMode(GameMode mode, int total);
    static int GetTotalStar();
    static void SetTotalStar(int total);
    /// True for id 0 without reading.
    static bool GetEffect(int id);
    static void SetEffect(int id);
    /// True for id 0 without reading.
    static bool GetCharacter(int id);
    static void SetCharacter(int id);
    static bool GetPet(int id);
    static void SetPet(int id);
    static bool GetDailyDay(int day);
    static void SetDailyDay(int day);
    static bool GetDidReceivedFreeHint(int level, GameMode mode);
    static void SetDidReceivedFreeHint(int level, GameMode mode);
    /// Computes the finished Normal levels and answers false.
    static bool IsHardestModeUnlocked(int id);

    // What the app controller decides ----------------------------------------------------------
    /// The developers' switch that answers every level as finished (off).
    static bool TestMode();
    /// Hours added to a stored time to get the next ready time.
    static double DailyWaitTime();

private:
    static void SetLanguageValue(int key);
};

}  // namespace kegloop
