// How often a player who has not paid sees an interstitial: four thresholds of progress
// (levels of Normal) make five tiers; below the first nothing is shown, above each the
// tier's time since the last interstitial and number of level starts must both be reached.
// The lists come as comma-separated settings (remote configuration writes them); one that
// does not give four whole numbers falls back to the built-in list.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "persistence/PrefKeys.h"

namespace kegloop {

struct AdPacing {
    using List = std::array<int, 4>;
    List adSetting_level_list{6, 20, 50, 100};       // L0 < L1 < L2 < L3
    List adSetting_play_list{5, 5, 4, 4};            // level starts between two interstitials, per tier
    List adSetting_time_normal_list{55, 50, 45, 40};  // seconds between two interstitials, per tier
    List adSetting_time_iap_list{90, 90, 90, 90};     // the same for a player who has bought something
    int adSetting_time_reward = 25;              // extra seconds after a rewarded video

    /// Reads the settings; the blacklist lists once the player is a heavy free user and
    /// the gate is enabled. The texts read are kept beside the lists.
    void Load();
    std::string adSetting_level, adSetting_play, adSetting_time_normal, adSetting_time_iap;

    /// "11, 25" -> {11, 25}; false (and `out` empty) for anything that is not a list of
    /// whole numbers of at most nine digits.
    static bool ParseInts(const std::string& text, std::vector<int>& out);
    /// "6,20,50,100" into `out`; false (logged, `out` untouched) unless exactly four whole
    /// numbers.
    static bool ParseList(const std::string& text, List& out);
    /// `pref`'s list, or its built-in list when the stored text is malformed.
    static List ReadList(const StringPref& pref, std::string& text);

    /// 0 below L1, 1 below L2, 2 below L3, else 3; -1 below L0 (no interstitials).
    int Tier(int currentLevel) const;
    /// Seconds that must pass in `tier`.
    int RequiredSeconds(int tier, bool isIAP, bool isReward) const;
    /// An interstitial is due: progress past L0, both the time and the level starts reached.
    bool Allow(int currentLevel, double elapsedSeconds, int countGame, bool isIAP, bool isReward) const;
};

}  // namespace kegloop
