/*
 * Brings the game up inside a scene the caller owns. StartGame runs LoadGame, shows the home
 * screen and, if a level was asked for, turns its text into LevelData with ParseLevelArg and
 * starts it. LoadGame opens the preferences first, then sets up the per-frame systems and the
 * screenshot writer, and loads the main scene last of these, because the Instance pointers and
 * component searches after it need the loaded nodes. Once that scene is loaded StartGame returns
 * true: a missing Controller or a bad level text is logged, not treated as a failed start.
 */
#include "app/GameStart.h"

#include <vector>

#include "app/Controller.h"
#include "app/SoundWarmUp.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderDevice.h"
#include "game/levels/DataLoader.h"
#include "services/DesktopAdSource.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"
#include "services/Screenshot.h"
#include "ui/HomeController.h"

namespace kegloop {

using engine::Log;

namespace {

// Commits the frame's preference writes once per frame (they go to the writer thread).
class PrefsCommit final : public engine::SceneSystem {
public:
    explicit PrefsCommit(engine::Scene&) {}
    void LateAdvance(float, float) override { engine::Prefs::EndFrame(); }
};

}  // namespace

// Without a colon, substr(0, npos) yields the whole text, so "normal" alone parses as a mode; the
// npos test is what refuses it.
std::optional<LevelData> ParseLevelArg(const std::string& text, std::string& why) {
    size_t colon = text.find(':');
    std::optional<GameMode> mode = ParseGameMode(text.substr(0, colon));
    if (colon == std::string::npos || !mode) {
        why = "expected MODE:N with MODE normal, challenge, time or limit";
        return std::nullopt;
    }
    std::string digits = text.substr(colon + 1);
    int n = 0;
    for (char c : digits) {
        // The size test runs before the multiplication, so n stays at or below 1000009 and cannot
        // overflow: for "9999999", n is 999999 after six digits and the seventh is refused.
        if (c < '0' || c > '9' || n > 100000) {
            why = "the level number must be a whole number";
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    // With nothing after the colon the loop leaves n at 0, and the reply is the mode's range.
    if (digits.empty() || n < 1 || n > Controller::GetTotalLevel(*mode)) {
        why = std::string(GameModeName(*mode)) + " has levels 1 to " + std::to_string(Controller::GetTotalLevel(*mode));
        return std::nullopt;
    }
    return LevelData(n, *mode);
}

const LevelData& CatalogLevel(const LevelData& data) {
    return DataLoader::Shared()[size_t(data.mode)].Get(data.level);
}

bool LoadGame(engine::Scene& scene, const GameStartOptions& o) {
    // A save in memory ignores the dataDir option, and analytics and screenshots are then handed
    // the empty path too.
    std::string dataDir = o.memoryPrefs ? std::string() : engine::ResolveDataDir(o.dataDir);
    if (o.memoryPrefs) engine::Prefs::OpenMainInMemory();
    else engine::Prefs::OpenMain(dataDir);
    FireBaseManager::SetDataDir(dataDir);
    scene.System<PrefsCommit>();
    if (engine::Application* app = engine::Application::Current(); app && app->device()) {
        // The device writes what it drew last, at its own size.
        Screenshot::SetWriter(
            [app](const std::string& path, int, int) {
                // The writer can be called long after this function returns, so the captured
                // pointer is compared with the current application before it is used; if they
                // differ, the shot just fails.
                return engine::Application::Current() == app && app->device() && app->device()->SavePng(path);
            },
            dataDir);
    }

    engine::ContentLoader loader(o.contentDir.empty() ? engine::DefaultContentDir() : o.contentDir);
    // Set before the main scene loads, so code that runs during the load already finds the folder.
    MasterControl::contentDir = loader.contentDir();
    engine::Node* root = loader.LoadMainScene(scene);
    if (!root) return false;
    // Read the animator controllers before play needs them (clones of templates find them
    // in the cache), but after the first picture: it needs none. The sounds are made over
    // the first frames and finished by the first level's start.
    scene.System<SoundWarmUp>().Add("sound/ui");
    scene.System<SoundWarmUp>().Add("sound/game");
    // Holds the scene by reference: when the call is deferred, the scene must still exist once the
    // first frame has run.
    auto readAnimators = [&scene] {
        std::vector<engine::Animator*> animators;
        for (auto& top : scene.root().children()) top->GetComponentsInChildren(animators, true);
        for (engine::Animator* a : animators) a->controller.Get();
    };
    if (engine::Application* app = engine::Application::Current()) app->AfterFirstFrame(readAnimators);
    else readAnimators();

    if (o.headless) {
        // The flags sit on component instances, so they can be set only after the load has created
        // them.
        std::vector<DesktopAdSource*> sources;
        for (auto& top : scene.root().children()) top->GetComponentsInChildren(sources, true);
        for (DesktopAdSource* s : sources) s->headless = true;
        if (MasterControl::Instance) MasterControl::Instance->headless = true;
    }
    return true;
}

bool StartGame(engine::Scene& scene, const GameStartOptions& o) {
    if (!LoadGame(scene, o)) return false;
    Controller* app = Controller::Instance;
    if (!app) {
        Log::Error("kegloop: the main scene has no Controller; no level can start");
        return true;
    }
    // Only ever turns the switch on; without the option, the value the Controller already has is
    // kept.
    if (o.testMode) app->isTest = true;
    app->EnsureHome();
    if (o.level.empty()) return true;
    std::string why;
    std::optional<LevelData> start = ParseLevelArg(o.level, why);
    if (!start) {
        Log::Error("kegloop: --level ", o.level, ": ", why, "; staying on the home screen");
        return true;
    }
    // As the play button would: from the home screen, with its music.
    if (HomeController::Instance) HomeController::Instance->PlayLevel(*start);
    else app->ActiveGame(CatalogLevel(*start));
    return true;
}

}  // namespace kegloop
