/*
 * Parses a settings document, looks up each of its keys in a fixed table and stores the values
 * whose type fits. Keys are judged one by one: a rejected or unknown key is counted and logged,
 * and the others are still written. `parsed` tells the caller whether the document as a whole was
 * usable, whatever became of its keys.
 */
#include "services/RemoteConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "persistence/PrefKeys.h"

namespace kegloop {

using engine::Log;

namespace {

enum class Kind { Int, String };

// `key` is a view of the preference constant's own text, not a copy.
struct RemoteKey {
    std::string_view key;
    Kind kind;
};
// Int and Str take the kind from the preference's declared type, so passing a preference of the
// other type does not compile. An entry written out by hand, such as Listgame, has no such check.
constexpr RemoteKey Int(const IntPref& p) { return {p.key.view(), Kind::Int}; }
constexpr RemoteKey Str(const StringPref& p) { return {p.key.view(), Kind::String}; }

// The keys the remote configuration owns, with the type the game reads them as.
constexpr RemoteKey kKeys[] = {
    Str(PrefKey::AdSettingLevel),
    Str(PrefKey::AdSettingPlay),
    Str(PrefKey::AdSettingTimeNormal),
    Str(PrefKey::AdSettingTimeIap),
    Int(PrefKey::AdSettingTimeReward),
    Str(PrefKey::BlacklistAdsLevel),
    Str(PrefKey::BlacklistAdsTime),
    Int(PrefKey::CheckAdEnable),
    Int(PrefKey::AdsInterAllowHome),
    Int(PrefKey::AdsInterAllowSetting),
    Int(PrefKey::AdsInterAllowWingame),
    Int(PrefKey::AdsInterAllowGameover),
    Int(PrefKey::AdsInterAllowReplay),
    Int(PrefKey::AdsInterAllowShop),
    Str(PrefKey::FreeUserSettingLevelCheck),
    Str(PrefKey::FreeUserSettingAdsInterRequire),
    Int(PrefKey::FreeUserSettingOpenLevel),
    Str(PrefKey::FreeUserSettingOption),
    Str(PrefKey::FreeUserWaiting),
    Str(PrefKey::LevelShowRate),
    Str(PrefKey::Version),
    Int(PrefKey::UpdateEveryweek),
    {PrefKey::Listgame.view(), Kind::String},
};

// Returns a pointer into the static table, or null. The match is exact, including case.
const RemoteKey* FindKey(std::string_view key) {
    for (const RemoteKey& k : kKeys)
        if (key == k.key) return &k;
    return nullptr;
}

// A wrong value as the log shows it: short, however long the value was.
std::string Shown(const nlohmann::json& v) {
    // Containers are named, not printed: printing recurses, and a hostile one nests deep.
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    // By default dump throws on invalid UTF-8; the replace handler substitutes those bytes
    // instead. A text of 200 bytes is logged as its first 80 and "...".
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > 80 ? text.substr(0, 80) + "..." : text;
}

}  // namespace

bool RemoteConfig::IsRemoteKey(std::string_view key) { return FindKey(key) != nullptr; }

RemoteConfigResult RemoteConfig::Apply(std::string_view text, engine::Prefs& prefs, const std::string& origin) {
    RemoteConfigResult result;
    // The last two arguments turn exceptions off, so bad text gives a discarded value, and let the
    // document contain comments.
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
            // Range before any cast: a double outside int64 (1e300) cast to it is undefined.
            bool number = v.is_number();
            double d = number ? v.get<double>() : 0.0;
            bool inRange = number && d >= -2147483648.0 && d <= 2147483647.0;
            // 3 and 3.0 both pass and are stored as 3. 2.5 fails the trunc test, 3000000000 the
            // range test, and true or "3" is not a number at all.
            if (!inRange || d != std::trunc(d)) {
                ++result.rejected;
                Log::Error("RemoteConfig: ", origin, ": /", it.key(), " must be a whole number, got ", Shown(v),
                           "; keeping the current value");
                continue;
            }
            prefs.SetInt(it.key(), int32_t(d));
        } else {
            if (!v.is_string()) {
                ++result.rejected;
                Log::Error("RemoteConfig: ", origin, ": /", it.key(), " must be a string, got ", Shown(v),
                           "; keeping the current value");
                continue;
            }
            prefs.SetString(it.key(), v.get<std::string>());
            // Reported only after the value was stored, so a Version of the wrong type leaves
            // `result.version` empty.
            if (it.key() == PrefKey::Version.key.view()) result.version = v.get<std::string>();
        }
        ++result.written;
    }
    Log::Info("RemoteConfig: ", origin, ": ", result.written, " settings written");
    return result;
}

}  // namespace kegloop
