// Analytics. On the desktop every event goes to the log and, as one JSON line, to
// analytics.jsonl in the data directory:
//     {"time":"2026-12-23T12:00:00Z","event":"level_start","params":{"level":7,"mode":"Normal"}}
#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "game/types/GameMode.h"

namespace kegloop {

class FireBaseManager : public engine::Component {
    ENGINE_COMPONENT(FireBaseManager)
public:
    static FireBaseManager* Instance;

    /// Where analytics.jsonl is written; empty: the log only. Set at start-up.
    static void SetDataDir(const std::string& dir);

    static void LogEvent(const std::string& eventName);
    /// With the parameter "ad_count".
    static void LogEventAdCount(const std::string& eventName, int adCount);
    /// With the parameter "Level", the current Normal level.
    static void LogEventPromote(const std::string& eventName);
    /// A level start: event "level_start" with "level" and "mode".
    static void LogLevel(int level, GameMode mode);
    /// "007", "042", "123".
    static std::string GetLevel(int level);

    void Awake() override;
    void OnDestroy() override;

private:
    static void Write(const std::string& eventName, const nlohmann::json& params);
};

}  // namespace kegloop
