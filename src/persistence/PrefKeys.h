// Every stored preference key of the game, with its type and default: the one place a key is
// spelled. Fixed keys are constants; keys built from a number or a mode are functions.
//
//   PrefInfo::Get(PrefKey::TutBlock)            flag, default false
//   PrefInfo::Set(PrefKey::HandTut(3), n)       int "HandTut3"
//
// Built keys are assembled in a small buffer on the stack, so reading one in a frame costs
// no allocation.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/types/GameMode.h"
#include "persistence/DateTime.h"

namespace kegloop {

/// A key assembled from text and integer pieces, without the heap.
class KeyText {
public:
    static constexpr size_t kCapacity = 119;
    constexpr KeyText() = default;
    constexpr KeyText(const char* s) { Add(std::string_view(s)); }
    constexpr KeyText(std::string_view s) { Add(s); }
    template <typename... P> static constexpr KeyText Of(const P&... pieces) {
        KeyText k;
        (k.Add(pieces), ...);
        return k;
    }
    constexpr KeyText& Add(std::string_view s) {
        for (char c : s) {
            if (len_ == kCapacity) break;  // no key of ours is this long
            buf_[len_++] = c;
        }
        return *this;
    }
    constexpr KeyText& Add(const char* s) { return Add(std::string_view(s)); }
    constexpr KeyText& Add(int n) {
        char digits[12];
        int count = 0;
        unsigned u = n < 0 ? 0u - unsigned(n) : unsigned(n);
        do digits[count++] = char('0' + u % 10); while (u /= 10);
        if (n < 0) Add(std::string_view("-"));
        while (count) Add(std::string_view(&digits[--count], 1));
        return *this;
    }
    constexpr std::string_view view() const { return {buf_, len_}; }
    constexpr operator std::string_view() const { return view(); }

private:
    char buf_[kCapacity + 1] = {};
    uint8_t len_ = 0;
};

/// A key with its type and default. Flags are ints, 1 for true.
template <typename T> struct Pref {
    KeyText key;
    T def;
};
using IntPref = Pref<int32_t>;
using FloatPref = Pref<float>;
using FlagPref = Pref<bool>;
using StringPref = Pref<std::string_view>;
/// A date-time stored as text; `def` is read when the key is absent or does not parse.
using DatePref = Pref<LocalDate>;

namespace PrefKey {

/// The mode's name as keys spell it: "Normal", "Challenge", "Time" or "Limit".
inline std::string_view Mode(GameMode mode) { return GameModeName(mode); }
/// The mode's suffix of per-level keys: empty for Normal, else the mode's name.
inline std::string_view Suffix(GameMode mode) { return mode == GameMode::Normal ? "" : GameModeName(mode); }

// Progress and economy, through PrefInfo ----------------------------------------------------
inline constexpr IntPref Coin{"Coin", 0};
inline constexpr IntPref InterShowCount{"InterShowCount", 0};
inline constexpr FlagPref Ads{"Ads", true};
inline constexpr IntPref BallTier{"BallTier", 1};
inline constexpr IntPref PinTier{"PinTier", 1};
inline constexpr IntPref CurrentFreePin{"CurrentFreePin", 1};
inline constexpr IntPref TrialPin{"TrialPin", 0};
inline constexpr IntPref TrialTime{"TrialTime", 0};
inline constexpr IntPref LastUsePin{"LastUsePin", 0};
/// The mode (GameMode as a number) whose levels count down the lent pin.
inline constexpr IntPref TrialMode{"TrialMode", 0};
inline constexpr IntPref HumanSkin{"HumanSkin", 0};
inline constexpr DatePref LastTime{"Last_Time", {1900, 1, 1}};
inline FlagPref RemindUpdate(int code) { return {KeyText::Of("RemindUpdate_Version_", code), false}; }
inline IntPref SelectedLevel(GameMode mode) { return {KeyText::Of("Selected_", Mode(mode), "_Level"), 1}; }
inline constexpr IntPref TotalPlayTime{"Total_PlayTime", 0};
inline IntPref TotalUnlockedLevel(GameMode mode) { return {KeyText::Of("TotalUnlockedLevel_", Mode(mode)), 1}; }
/// Four characters "1"/"0": unlocked, finished, skipped, fully finished.
inline StringPref LevelStats(int level, GameMode mode) {
    return {KeyText::Of("LEVEL_", level, "_", Mode(mode), "_STATS"), "0000"};
}
inline FlagPref ChapterUnlock(int chapter, GameMode mode) {
    return {KeyText::Of("Chapter_Unlock_", chapter, "_", Mode(mode)), false};
}
/// The integer value of the chosen `Language`.
inline constexpr IntPref LanguageKey{"Language_Key", 0};

// Progress, through PrefInfo1 -----------------------------------------------------------------
inline IntPref StarLevel(int level, GameMode mode) { return {KeyText::Of("StarLevel", level, Suffix(mode)), 0}; }
inline IntPref CurrentLevel(GameMode mode) { return {KeyText::Of("CurrentLevel", Suffix(mode)), 0}; }
inline IntPref LevelFinished(GameMode mode) { return {KeyText::Of("LevelFinished", Suffix(mode)), 0}; }
/// 0 not finished, 1 skipped, 2 won; shared by every mode.
inline IntPref LevelState(int level) { return {KeyText::Of("LevelState", level), 0}; }
/// PrefInfo1 reads it with default 0; the older PrefInfo accessor below with 1.
inline constexpr IntPref TotalSkip{"TotalSkip", 0};
/// 0 unlocked, 1 locked, 2 premium waiting to open.
inline IntPref Chapter(int n) { return {KeyText::Of("Chapter", n), 1}; }
inline IntPref ChapterPremium(int n) { return {KeyText::Of("ChapterPremium", n), 0}; }
inline constexpr IntPref CurrentPremiumChapter{"CurrentPremiumChapter", 6};
inline constexpr IntPref Sound{"Sound", 1};
inline constexpr IntPref Sfx{"Sfx", 1};
inline IntPref Ball(int n) { return {KeyText::Of("Ball", n), 0}; }
inline constexpr IntPref CurrentBall{"CurrentBall", 0};
inline IntPref Pin(int n) { return {KeyText::Of("Pin", n), 0}; }
inline constexpr IntPref CurrentPin{"CurrentPin", 0};
inline IntPref Skin(int n) { return {KeyText::Of("Skin", n), 0}; }
inline constexpr IntPref CurrentSkin{"CurrentSkin", 0};

// Read and written directly by the game's screens and objects ---------------------------------
inline constexpr FlagPref TutBlock{"TutBlock", false};
inline constexpr FlagPref HandPopTut{"HandPopTut", false};
inline constexpr FlagPref GlassTut{"GlassTut", false};
inline constexpr FlagPref TeaCupTut{"TeaCupTut", false};
inline constexpr FlagPref CupTut{"CupTut", false};
inline constexpr FlagPref BottleTut{"BottleTut", false};
/// Times the hand hint `id` has been shown.
inline IntPref HandTut(int id) { return {KeyText::Of("HandTut", id), 0}; }
/// A scene-named hint the player has done for good (the swipe, the balloon...).
inline FlagPref TutDone(std::string_view key) { return {KeyText(key), false}; }
inline constexpr IntPref KnockedPin{"KnockedPin", 0};
inline constexpr FlagPref FirstTimeCheckKnockPin{"FirstTimeCheckKnockPin", false};
inline constexpr FloatPref PinProgress{"PinProgress", 0.0f};
inline constexpr IntPref SkipTime{"SkipTime", 0};
inline constexpr IntPref MultiplyTier{"MultiplyTier", 3};
inline constexpr IntPref FirstPin{"FirstPin", 0};
inline constexpr FlagPref Vibration{"Vibration", true};
inline constexpr IntPref Rate{"Rate", 0};
inline FlagPref RateIn(int level) { return {KeyText::Of("Rate_In_", level), false}; }
/// Written, never read back (no default of its own).
inline constexpr IntPref CountGameToShowAds{"CountGameToShowAds", 0};
inline constexpr DatePref TimeToShowAds{"TimeToShowAds", {1990, 1, 1}};
inline constexpr FlagPref FreeAdUser{"FreeAdUser", false};
inline constexpr IntPref NextLevelCheckAd{"NextLevelCheckAd", -1};
inline constexpr DatePref NextUnlockTime{"NextUnlockTime", {1999, 1, 1}};
inline constexpr IntPref WaitCount{"WaitCount", 0};
inline constexpr IntPref ChoiceOptions{"ChoiceOptions", -1};
inline constexpr FlagPref NoAds{"NoAds", false};
inline constexpr FlagPref UserIAP{"UserIAP", false};
/// When the countdown of premium chapter `n` started; the reader gives the default.
inline KeyText AutoUnlockPremiumChapter(int n) { return KeyText::Of("AutoUnlockPremiumChapter", n); }
/// Date-time of the premium countdown in progress; the reader's default is now.
inline constexpr KeyText NotiTimePremiumChapterCountdown{"noti_time_premiumchapter_countdown"};
/// Float; the reader's default depends on the chapter.
inline constexpr KeyText NotiTimePremiumChapterCountdownTime{"noti_time_premiumchapter_countdown_time"};
inline constexpr FlagPref FirstCheckCross{"FirstCheckCross", false};

// Configuration, with the defaults the game uses until remote settings say otherwise -----------
inline constexpr StringPref AdSettingLevel{"AdSetting_level", "6,20,50,100"};
inline constexpr StringPref AdSettingPlay{"AdSetting_play", "5,5,4,4"};
inline constexpr StringPref AdSettingTimeNormal{"AdSetting_time_normal", "55,50,45,40"};
inline constexpr StringPref AdSettingTimeIap{"AdSetting_time_iap", "90,90,90,90"};
inline constexpr IntPref AdSettingTimeReward{"AdSetting_time_reward", 25};
inline constexpr StringPref BlacklistAdsLevel{"blacklist_ads_level", "100,150,200,300"};
inline constexpr StringPref BlacklistAdsTime{"blacklist_ads_time", "90,85,80,75"};
inline constexpr IntPref CheckAdEnable{"CheckAdEnable", 1};
inline constexpr IntPref AdsInterAllowHome{"ads_inter_allow_home", 1};
inline constexpr IntPref AdsInterAllowSetting{"ads_inter_allow_setting", 1};
inline constexpr IntPref AdsInterAllowWingame{"ads_inter_allow_wingame", 1};
inline constexpr IntPref AdsInterAllowGameover{"ads_inter_allow_gameover", 1};
inline constexpr IntPref AdsInterAllowReplay{"ads_inter_allow_replay", 1};
/// Written by remote settings; nothing reads it.
inline constexpr IntPref AdsInterAllowShop{"ads_inter_allow_shop", 1};
inline constexpr StringPref FreeUserSettingLevelCheck{"free_user_setting_level_check", "100,120,140,160"};
inline constexpr StringPref FreeUserSettingAdsInterRequire{"free_user_setting_ads_inter_require", "6,10,15,20,25"};
inline constexpr IntPref FreeUserSettingOpenLevel{"free_user_setting_open_level", 50};
inline constexpr StringPref FreeUserSettingOption{"free_user_setting_option", "50,50"};
inline constexpr StringPref FreeUserWaiting{"free_user_waiting", "12,1"};
inline constexpr StringPref LevelShowRate{"level_show_rate", "11,25"};
inline constexpr StringPref Version{"Version", "0.0.1"};
inline constexpr IntPref UpdateEveryweek{"update_everyweek", 0};
/// The default (the built-in list of sibling games) belongs to the cross-promotion code.
inline constexpr KeyText Listgame{"listgame"};
inline constexpr IntPref LevelToShowPromote{"LevelToShowPromote", 30};
inline constexpr StringPref NotiTimePremiumChapter{"noti_time_premiumchapter", "1,2,5,10,15,30,45,60,120,240,480,1200"};
inline constexpr IntPref ChapterPremiumStart2{"chapter_premium_start2", 11};
inline constexpr IntPref DonateChapter{"DonateChapter", 5};
inline constexpr IntPref HardestLevelUnlock{"HardestLevelUnlock", 60};
inline constexpr IntPref TimeLevelUnlock{"TimeLevelUnlock", 40};
inline constexpr IntPref LimitLevelUnlock{"LimitLevelUnlock", 75};
inline constexpr FlagPref HalloweenEvent{"HalloweenEvent", false};
inline constexpr IntPref FreeTrialSkin{"FreeTrialSkin", 0};

// Older accessors of PrefInfo that the game keeps but no screen calls --------------------------
inline constexpr FloatPref TotalTime{"Total_Time", 0.0f};
inline constexpr IntPref UpgradeLiveAdTotal{"UpgradeLiveAdTotal", 0};
inline constexpr IntPref UpgradeLiveIAPTotal{"UpgradeLiveIAPTotal", 0};
inline constexpr IntPref CoolDownTime{"CoolDownTime", 300};
inline constexpr IntPref TotalHeartSpent{"TotalHeartSpent", 0};
inline FlagPref DailyGiftDay(int day) { return {KeyText::Of("DailyGift_Day", day), false}; }
inline constexpr IntPref SelectedCharacter{"Selected_Character_", 0};
inline constexpr IntPref SelectedPet{"Selected_Pet_", -1};
/// The default is the caller's.
inline KeyText CharacterAdRemain(int id) { return KeyText::Of("CharacterAdRemain_ID_", id); }
inline FlagPref Item(int id) { return {KeyText::Of("Item_", id), false}; }
inline FlagPref ItemGroup(int id) { return {KeyText::Of("ItemGroup_", id), false}; }
inline constexpr FlagPref PurchaseAds{"Purchase_Ads", false};
inline constexpr IntPref HeartFree{"HeartFree", 50};
inline constexpr IntPref HeartNoads{"HeartNoads", 0};
inline constexpr IntPref HeartMax{"HeartMax", 50};
inline constexpr IntPref LastTimeHeart{"LastTimeHeart", 0};
/// A GameMode value.
inline constexpr IntPref SelectedEvent{"SelectedEvent", 0};
/// Default: 1 January 1900 plus the daily wait.
inline constexpr KeyText NextLevelTime{"Next_Level_Time"};
/// The default is the caller's.
inline constexpr KeyText LastLevelTime{"Last_Level_Time"};
/// Default: now.
inline constexpr KeyText LastHeartTime{"Last_Heart_Time"};
/// Default: today minus 5 days.
inline constexpr KeyText LastDailyRewardTime{"Last_DailyReward_Time"};
/// Stored on first read when absent.
inline constexpr DatePref LastSpinTime{"Last_Spin_Time", {2014, 1, 1}};
inline constexpr FlagPref FacebookService{"FACEBOOK_SERVICE", true};
inline constexpr IntPref FacebookServiceLevel{"FACEBOOK_SERVICE_LEVEL", 300};
inline constexpr IntPref FacebookServiceFrequent{"FACEBOOK_SERVICE_FREQUENT", 10};
inline constexpr IntPref ShowAdDelay{"Show_Ad_Delay", 30};
inline constexpr IntPref HardestModePhase{"Hardest_Mode_Phase", 0};
inline FlagPref Hint(GameMode mode, int level) { return {KeyText::Of("Hint_", Mode(mode), "_Level", level), false}; }
inline IntPref MultipleHint(GameMode mode, int level) {
    return {KeyText::Of("Multiple_Hint_", Mode(mode), "_Level", level), -1};
}
inline constexpr IntPref TotalHint{"TotalHint", 1};
/// The same key as TotalSkip, read here with default 1.
inline constexpr IntPref TotalSkipOld{"TotalSkip", 1};
inline FlagPref Finish(GameMode mode, int level) {
    return {KeyText::Of("Finish_", Mode(mode), "_Level", level), false};
}
inline constexpr IntPref TotalCutAll{"Total_Cut_All", 0};
inline constexpr IntPref GiftProgress{"Gift_Progress", 0};
inline constexpr IntPref AdCount{"AdCount", 0};
inline IntPref ArchivementLevel(int id) { return {KeyText::Of("Archivement_", id, "_Level"), 0}; }
inline constexpr IntPref EffectSlice{"Effect_Slice", 0};
inline constexpr IntPref DayDailyChallenge{"Day_DailyChallenge", 1};
inline IntPref TotalStarChapter(int chapter, GameMode mode) {
    return {KeyText::Of("TotalStar_Chapter_", chapter, "_", Mode(mode)), 0};
}
inline IntPref TotalStarLevel(int level, GameMode mode) { return {KeyText::Of("TotalStar_", level, "_", Mode(mode)), 0}; }
inline IntPref TotalStarMode(GameMode mode) { return {KeyText::Of("TotalStar_", Mode(mode)), 0}; }
inline constexpr IntPref TotalStar{"TotalStar", 0};
inline FlagPref Effect(int id) { return {KeyText::Of("Effect_", id), false}; }
inline FlagPref Character(int id) { return {KeyText::Of("Character_", id), false}; }
inline FlagPref Pet(int id) { return {KeyText::Of("Pet", id), false}; }
inline FlagPref DailyDay(int day) { return {KeyText::Of("Daily_Day_", day), false}; }
/// `modeName` is the localized name of the mode.
inline FlagPref DidReceivedFreeHint(int level, std::string_view modeName) {
    return {KeyText::Of("Did_Received_FreeHint_Level", level, "_", modeName), false};
}

}  // namespace PrefKey
}  // namespace kegloop
