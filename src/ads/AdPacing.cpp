/*
 * Decides whether an interstitial may be shown, using limits parsed from stored text. Load fills
 * the four lists through ReadList, ParseList and ParseInts; Allow then turns progress into a tier
 * and uses that tier as the index into those lists. Until Load runs, the struct's default values
 * apply. A list is taken over whole or not at all, so a bad setting never mixes with built-in
 * numbers.
 */
#include "ads/AdPacing.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

using engine::Log;

bool AdPacing::ParseInts(const std::string& text, std::vector<int>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
        // An empty entry fails the list unless it is the last one and a number came before it:
        // "11,,25" and an empty text both give false.
        if (a == std::string::npos) {
            if (comma == std::string::npos && !out.empty()) return true;  // "11,25," as "11,25"
            break;
        }
        part = part.substr(a, b - a + 1);
        size_t sign = part[0] == '-' ? 1 : 0;
        // At most nine digits keeps std::stoi within the range of int, and a lone minus sign is
        // refused because no digit follows it.
        if (sign == part.size() || part.size() - sign > 9 ||
            part.find_first_not_of("0123456789", sign) != std::string::npos)
            break;
        out.push_back(std::stoi(part));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
    out.clear();
    return false;
}

bool AdPacing::ParseList(const std::string& text, List& out) {
    std::vector<int> parsed;
    if (!ParseInts(text, parsed) || parsed.size() != out.size()) {
        Log::Error("Error: pacing list \"", text, "\" is not four whole numbers");
        return false;
    }
    std::copy(parsed.begin(), parsed.end(), out.begin());
    return true;
}

AdPacing::List AdPacing::ReadList(const StringPref& pref, std::string& text) {
    text = PrefInfo::Get(pref);
    List out{};
    if (ParseList(text, out)) return out;
    ParseList(std::string(pref.def), out);  // the built-in list always parses
    return out;
}

void AdPacing::Load() {
    bool heavy = PrefInfo::Get(PrefKey::FreeAdUser) && PrefInfo::Get(PrefKey::CheckAdEnable) != 0;
    adSetting_level_list = ReadList(heavy ? PrefKey::BlacklistAdsLevel : PrefKey::AdSettingLevel, adSetting_level);
    adSetting_time_normal_list = ReadList(heavy ? PrefKey::BlacklistAdsTime : PrefKey::AdSettingTimeNormal, adSetting_time_normal);
    Log::Info("ADADAD:", adSetting_level);
    adSetting_play_list = ReadList(PrefKey::AdSettingPlay, adSetting_play);
    adSetting_time_iap_list = ReadList(PrefKey::AdSettingTimeIap, adSetting_time_iap);
    adSetting_time_reward = PrefInfo::Get(PrefKey::AdSettingTimeReward);
}

int AdPacing::Tier(int c) const {
    if (c < adSetting_level_list[0]) return -1;
    if (c < adSetting_level_list[1]) return 0;
    if (c < adSetting_level_list[2]) return 1;
    if (c < adSetting_level_list[3]) return 2;
    return 3;
}

int AdPacing::RequiredSeconds(int tier, bool isIAP, bool isReward) const {
    if (isIAP) return adSetting_time_iap_list[size_t(tier)];
    return adSetting_time_normal_list[size_t(tier)] + (isReward ? adSetting_time_reward : 0);
}

// The tier is tested first because -1 must not become a list index. With the default lists, level
// 25 is tier 1: 50 seconds and 5 starts, or 75 seconds after a rewarded video.
bool AdPacing::Allow(int c, double elapsed, int countGame, bool isIAP, bool isReward) const {
    int t = Tier(c);
    if (t < 0) return false;
    return elapsed >= RequiredSeconds(t, isIAP, isReward) && countGame >= adSetting_play_list[size_t(t)];
}

}  // namespace kegloop
