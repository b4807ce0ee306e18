/*
 * Turns game events into JSON lines for the log and, when a data directory is set, appends them to
 * a file. The Log methods build the parameters and pass them to Write, which adds the time and
 * event name. They are static and share one path and one file handle, so logging works without a
 * live component.
 */
#include "services/FireBaseManager.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {

using engine::Log;

FireBaseManager* FireBaseManager::Instance = nullptr;

namespace {

std::string gPath;
std::FILE* gFile = nullptr;

void CloseFile() {
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}

std::string UtcNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

// Closing the old file makes the next Write open the new path.
void FireBaseManager::SetDataDir(const std::string& dir) {
    CloseFile();
    gPath = dir.empty() ? std::string() : dir + "/analytics.jsonl";
}

void FireBaseManager::Awake() { Instance = this; }

void FireBaseManager::OnDestroy() {
    // A newer instance that has already taken the slot is left in place.
    if (Instance == this) Instance = nullptr;
}

void FireBaseManager::Write(const std::string& eventName, const nlohmann::json& params) {
    nlohmann::json line = {{"time", UtcNow()}, {"event", eventName}, {"params", params}};
    // Indent -1 keeps the event on one line, and the replace handler substitutes invalid UTF-8
    // instead of throwing.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Log::Info("Analytics: ", text);
    if (gPath.empty()) return;
    if (!gFile) {
        gFile = std::fopen(gPath.c_str(), "a");
        if (!gFile) {
            Log::Error("Analytics: cannot write ", gPath, "; events go to the log only");
            // Clearing the path stops a retry and a repeated error on each event, until SetDataDir
            // sets it again.
            gPath.clear();
            return;
        }
    }
    std::fputs(text.c_str(), gFile);
    std::fputc('\n', gFile);
    // Flushed per event, so lines already written outlast a crash of the game.
    std::fflush(gFile);
}

// An explicit empty object gives "params":{} where a default json value would give null.
void FireBaseManager::LogEvent(const std::string& eventName) { Write(eventName, nlohmann::json::object()); }

void FireBaseManager::LogEventAdCount(const std::string& eventName, int adCount) {
    Write(eventName, {{"ad_count", adCount}});
}

void FireBaseManager::LogEventPromote(const std::string& eventName) {
    int level = PrefInfo1::Instance ? PrefInfo1::Instance->GetCurrentLevel(GameMode::Normal)
                                    : PrefInfo::Get(PrefKey::CurrentLevel(GameMode::Normal));
    Write(eventName, {{"Level", level}});
}

void FireBaseManager::LogLevel(int level, GameMode mode) {
    Write("level_start", {{"level", level}, {"mode", GameModeName(mode)}});
}

std::string FireBaseManager::GetLevel(int level) {
    std::string s = std::to_string(level);
    // Negative numbers and those from 100 up get no padding: -5 gives "-5".
    if (level >= 0 && level < 10) return "00" + s;
    if (level >= 0 && level < 100) return "0" + s;
    return s;
}

}  // namespace kegloop
