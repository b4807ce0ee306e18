#include "services/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

namespace kegloop {

using engine::Log;

namespace {

enum class Kind { Int, String };

struct RemoteKey {
    const char* key;
    Kind kind;
};

// The keys the remote configuration owns, with the type the game reads them as.
constexpr RemoteKey kKeys[] = {
    {"AdSetting_level", Kind::String},
    {"AdSetting_play", Kind::String},
    {"AdSetting_time_normal", Kind::String},
    {"AdSetting_time_iap", Kind::String},
    {"AdSetting_time_reward", Kind::Int},
    {"blacklist_ads_level", Kind::String},
    {"blacklist_ads_time", Kind::String},
    {"CheckAdEnable", Kind::Int},
    {"ads_inter_allow_home", Kind::Int},
    {"ads_inter_allow_setting", Kind::Int},
    {"ads_inter_allow_wingame", Kind::Int},
    {"ads_inter_allow_gameover", Kind::Int},
    {"ads_inter_allow_replay", Kind::Int},
    {"ads_inter_allow_shop", Kind::Int},
    {"free_user_setting_level_check", Kind::String},
    {"free_user_setting_ads_inter_require", Kind::String},
    {"free_user_setting_open_level", Kind::Int},
    {"free_user_setting_option", Kind::String},
    {"free_user_waiting", Kind::String},
    {"level_show_rate", Kind::String},
    {"Version", Kind::String},
    {"update_everyweek", Kind::Int},
    {"listgame", Kind::String},
};

const RemoteKey* FindKey(std::string_view key) {
    for (const RemoteKey& k : kKeys)
        if (key == k.key) return &k;
    return nullptr;
}

}  // namespace

bool RemoteConfig::IsRemoteKey(std::string_view key) { return FindKey(key) != nullptr; }

RemoteConfigResult RemoteConfig::Apply(std::string_view text, engine::Prefs& prefs, const std::string& origin) {
    RemoteConfigResult result;
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("RemoteConfig: ", origin, " is not a JSON object of settings; keeping the current settings");
        return result;
    }
    result.parsed = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const RemoteKey* k = FindKey(it.key());
        if (!k) {
            ++result.unknown;
            Log::Warning("RemoteConfig: ", origin, ": unknown key \"", it.key(), "\" ignored");
            continue;
        }
        const nlohmann::json& v = it.value();
        if (k->kind == Kind::Int) {
            bool whole = v.is_number_integer() ||
                         (v.is_number_float() && v.get<double>() == double(int64_t(v.get<double>())));
            if (!whole || v.get<double>() < -2147483648.0 || v.get<double>() > 2147483647.0) {
                ++result.rejected;
                Log::Error("RemoteConfig: ", origin, ": /", it.key(), " must be a whole number, got ", v.dump(),
                           "; keeping the current value");
                continue;
            }
            prefs.SetInt(it.key(), int32_t(v.get<double>()));
        } else {
            if (!v.is_string()) {
                ++result.rejected;
                Log::Error("RemoteConfig: ", origin, ": /", it.key(), " must be a string, got ", v.dump(),
                           "; keeping the current value");
                continue;
            }
            prefs.SetString(it.key(), v.get<std::string>());
            if (it.key() == "Version") result.version = v.get<std::string>();
        }
        ++result.written;
    }
    Log::Info("RemoteConfig: ", origin, ": ", result.written, " settings written");
    return result;
}

}  // namespace kegloop
