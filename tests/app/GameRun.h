// The game as `kegloop --headless [--test-mode] --autoplay --tap ... --frames N` runs it.
#pragma once

#include <string>
#include <vector>

#include "app/GameStart.h"
#include "app/UiAutomation.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"

namespace kegloop::test {

struct GameRun {
    int code = -1;
    bool testMode = false;
    std::string dataDir;  // empty: the save stays in memory
    std::string level;    // started as the home screen's play button would
    void Play(std::vector<std::string> taps, bool autoplay, int frames) {
        engine::AppOptions o;
        o.headless = true;
        o.frames = frames;
        engine::Application app(o);
        code = app.Run([&](engine::Scene& scene, engine::Application& a) {
            auto& automation = scene.System<UiAutomation>();
            for (const std::string& t : taps) {
                std::string why;
                automation.AddTap(*ParseTapTarget(t, why));
            }
            if (autoplay) automation.SetAutoplay(engine::DefaultContentDir());
            if (!StartGame(scene, {.dataDir = dataDir, .level = level, .headless = true, .memoryPrefs = dataDir.empty(),
                                   .testMode = testMode}))
                a.Quit();
        });
    }
};

}  // namespace kegloop::test
