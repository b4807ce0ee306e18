#include "app/Verify.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

#include "app/Controller.h"
#include "app/GameStart.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/LevelFiles.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "game/types/GameMode.h"
#include "game/levels/GameController.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"
#include "game/objects/BowlingBall.h"
#include "game/types/LevelPlane.h"
#include "ui/GameOverPanel.h"
#include "ui/WinGamePanel.h"

namespace kegloop {

using engine::Log;

namespace {

enum class Outcome { Won, Lost, None, NotStarted };

struct Attempt {
    Outcome outcome = Outcome::None;
    int frames = 0;
    int offScreen = 0;   // with no outcome: living balls wholly off the screen at the end
};

constexpr uint32_t kAttemptSeed = 20261223;

const char* OutcomeText(Outcome o) {
    switch (o) {
        case Outcome::Won: return "won";
        case Outcome::Lost: return "lost";
        case Outcome::None: return "no outcome";
        case Outcome::NotStarted: return "did not start";
    }
    return "?";
}

std::string Describe(const Attempt& a) {
    if (a.outcome == Outcome::NotStarted) return "did not start (the level is not in the scene; see the log)";
    std::string text = std::string(OutcomeText(a.outcome)) + " after " + std::to_string(a.frames) + " frames";
    if (a.offScreen > 0) text += ", with a ball off screen (out of the player's reach)";
    return text;
}

engine::Vec2 ToScreen(engine::Vec2 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return world;
    engine::Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

engine::InputScript ScriptOf(const engine::LevelSolution& solution) {
    engine::InputScript script;
    for (auto& sw : solution.swipes) script.Swipe(uint64_t(sw.frame), ToScreen(sw.from), ToScreen(sw.to), sw.frames);
    for (auto& t : solution.taps) script.Tap(uint64_t(t.frame), ToScreen(t.at));
    return script;
}

// Living balls of the attempt out of the player's reach: their centre off the screen or
// up behind the HUD's top bar (a balloon above them is then off the screen). Such an
// attempt can never end, and the player can do nothing about it.
int BallsOffScreen(const LevelMap* map) {
    constexpr float kTopBar = 1.1f;   // world units the HUD's top bar covers on a 9:16 screen
    engine::Camera* cam = engine::Camera::main();
    if (!map || !map->content || !cam) return 0;
    engine::Vec2 screen = engine::Input::ScreenSize();
    engine::Vec2 topLeft = cam->ScreenToWorldPoint({0, 0, kScreenDepth}).xy();
    engine::Vec2 bottomRight = cam->ScreenToWorldPoint({screen.x, screen.y, kScreenDepth}).xy();
    std::vector<BowlingBall*> balls;
    map->content->GetComponentsInChildren(balls, false);
    int n = 0;
    for (BowlingBall* b : balls) {
        if (b->isDead) continue;
        engine::Vec2 c = b->node().position().xy();
        n += c.x < topLeft.x || c.x > bottomRight.x || c.y < bottomRight.y || c.y > topLeft.y - kTopBar;
    }
    return n;
}

// Leaves the level and closes the result panels, so the next attempt starts clean.
void Leave(engine::Scene& scene) {
    if (GameController::Instance) GameController::Instance->StopCorou();
    if (Controller::Instance) Controller::Instance->GameToLevel();
    if (WinGamePanel::Instance) WinGamePanel::Instance->Deactive();
    if (GameOverPanel::Instance) GameOverPanel::Instance->Deactive();
    engine::Input::Reset();
    scene.RunFrames(2);
}

Attempt Play(engine::Scene& scene, const LevelData& level, const engine::InputScript* script, int frames) {
    Attempt a;
    engine::Input::Reset();
    // Pins push off in random directions: every attempt starts from the same draws, so a
    // level's result does not hang on which levels were played before it.
    engine::Random::Seed(kAttemptSeed);
    if (!Controller::Instance || !Controller::Instance->ActiveGame(CatalogLevel(level))) {
        a.outcome = Outcome::NotStarted;
        Leave(scene);
        return a;
    }
    GameController* gc = GameController::Instance;
    for (int f = 0; f < frames; ++f) {
        engine::Input::BeginFrame();
        if (script) script->ApplyFrame(uint64_t(f));
        scene.Frame(1.0 / 60.0);
        a.frames = f + 1;
        if (gc->isWon) {
            LevelMap* map = gc->levelMap.Get();
            a.outcome = map && map->currentPin >= map->requirePin ? Outcome::Won : Outcome::Lost;
            break;
        }
    }
    if (a.outcome == Outcome::None) a.offScreen = BallsOffScreen(gc->levelMap.Get());
    Leave(scene);
    return a;
}

bool ParseArgs(const std::vector<std::string>& args, std::map<int, std::set<int>>& wanted) {
    if (args.empty()) {
        for (int m = 0; m < Controller::TOTAL_MODE; ++m) wanted[m];
        return true;
    }
    for (const std::string& a : args) {
        size_t colon = a.find(':');
        std::string mode = a.substr(0, colon);
        int m = LevelModeIndex(mode);
        if (m < 0) {
            std::fprintf(stderr, "verify: unknown mode \"%s\" (normal, challenge, time or limit)\n", mode.c_str());
            return false;
        }
        if (colon == std::string::npos) {
            wanted[m].clear();
            wanted[m];
            continue;
        }
        std::string why;
        auto level = ParseLevelArg(a, why);
        if (!level) {
            std::fprintf(stderr, "verify: %s: %s\n", a.c_str(), why.c_str());
            return false;
        }
        wanted[m].insert(level->level);
    }
    return true;
}

}  // namespace

namespace {

// One level of the run, with what its attempts gave.
struct Planned {
    LevelData level;
    std::string name;
    bool hasSolution = false;
    engine::LevelSolution solution;
    Attempt solved, idle;
    bool ok = false;
};

// Wall time against simulated time, for the real-time factor.
struct Timing {
    double played = 0, wall = 0;
};

// The level's attempts: its solution (when it has one), then no input.
void PlayLevel(engine::Scene& scene, Planned& p, int idleFrames, Timing& timing) {
    auto timed = [&](const engine::InputScript* script, int frames) {
        auto t0 = std::chrono::steady_clock::now();
        Attempt a = Play(scene, p.level, script, frames);
        timing.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        timing.played += a.frames / 60.0;
        return a;
    };
    if (p.hasSolution) {
        engine::InputScript script = ScriptOf(p.solution);
        p.solved = timed(&script, p.solution.frames);
    }
    p.idle = timed(nullptr, idleFrames);
}

bool StartScene(engine::Scene& scene, const VerifyOptions& options) {
    scene.MakeCurrent();
    GameStartOptions start{.contentDir = options.contentDir, .headless = true, .memoryPrefs = true};
    if (!LoadGame(scene, start)) return false;
    scene.RunFrames(1);  // Start of the managers (remote configuration, ...)
    return true;
}

bool Same(const Attempt& a, const Attempt& b) { return a.outcome == b.outcome && a.frames == b.frames; }

}  // namespace

int RunVerify(const std::vector<std::string>& args, const VerifyOptions& options) {
    std::map<int, std::set<int>> wanted;  // mode -> levels (empty: all)
    if (!ParseArgs(args, wanted)) return 2;

    engine::Input::SetScreenSize({float(options.width), float(options.height)});
    std::string contentDir = options.contentDir.empty() ? engine::DefaultContentDir() : options.contentDir;

    int passed = 0, failed = 0;
    std::vector<Planned> plan;
    for (auto& [m, levels] : wanted) {
        std::string folder(kLevelModes[m]);
        engine::ContentProblems dropped;
        std::vector<engine::LevelFile> files =
            engine::FindLevelFiles(contentDir, folder, &dropped, Controller::GetTotalLevel(GameMode(m)));
        // A level file the game leaves out (misnamed, a duplicate, past the mode's last) fails.
        for (const engine::ContentProblem& p : dropped) {
            if (!levels.empty()) break;  // only levels named by number were asked for
            std::printf("verify: %s: failed\n", p.Text().c_str());
            ++failed;
        }
        // A level asked for by name that has no file is a failure, not a silent pass.
        for (int n : levels) {
            bool found = std::any_of(files.begin(), files.end(), [n](const engine::LevelFile& f) { return f.number == n; });
            if (found) continue;
            std::printf("verify: %s %d: no level file in content/levels/%s: failed\n", folder.c_str(), n, folder.c_str());
            ++failed;
        }
        for (const engine::LevelFile& file : files) {
            if (!levels.empty() && !levels.count(file.number)) continue;
            Planned p;
            p.level = LevelData(file.number, GameMode(m));
            p.name = folder + " " + std::to_string(file.number);
            engine::Json json;
            engine::ContentProblem problem;
            engine::ContentProblems problems;
            if (engine::ReadJsonFile(contentDir + "/" + file.path, "content/" + file.path, json, problem)) {
                if (auto s = json.find("solution"); s != json.end())
                    p.hasSolution = engine::ParseSolution(*s, "content/" + file.path, "/solution", p.solution, problems);
            }
            plan.push_back(std::move(p));
        }
    }

    Timing timing;
    {
        // Every level in order, in one scene, as a player goes from one to the next.
        engine::Scene scene;
        if (!StartScene(scene, options)) {
            std::printf("verify: the main scene does not load\nverify: 0 passed, 1 failed\n");
            return 2;
        }
        for (Planned& p : plan) {
            PlayLevel(scene, p, options.idleFrames, timing);
            std::string report = p.hasSolution ? "solution: " + Describe(p.solved) : "no solution yet";
            report += "; no input: " + Describe(p.idle);
            p.ok = (!p.hasSolution || p.solved.outcome == Outcome::Won) && p.idle.outcome != Outcome::Won &&
                   p.idle.outcome != Outcome::NotStarted && p.idle.offScreen == 0;
            std::printf("verify: %s: %s: %s\n", p.name.c_str(), report.c_str(), p.ok ? "passed" : "failed");
            (p.ok ? passed : failed) += 1;
        }
    }
    // Each level again alone, in a scene of its own: an attempt's result must not hang on the
    // levels played before it.
    int differ = 0;
    for (Planned& p : plan) {
        Planned alone = p;
        engine::Scene scene;
        if (!StartScene(scene, options)) break;
        PlayLevel(scene, alone, options.idleFrames, timing);
        if ((!p.hasSolution || Same(p.solved, alone.solved)) && Same(p.idle, alone.idle)) continue;
        ++differ;
        std::string report = p.hasSolution ? "solution " + Describe(alone.solved) + " (in order: " + Describe(p.solved) + ")"
                                           : std::string();
        if (!Same(p.idle, alone.idle))
            report += std::string(report.empty() ? "" : "; ") + "no input " + Describe(alone.idle) + " (in order: " +
                      Describe(p.idle) + ")";
        std::printf("verify: %s: alone it plays otherwise: %s: failed\n", p.name.c_str(), report.c_str());
        if (p.ok) --passed, ++failed;
        p.ok = false;
    }
    if (differ == 0 && !plan.empty())
        std::printf("verify: every level gives the same outcome and frame alone and in order\n");
    if (timing.wall > 0) std::printf("verify-realtime-factor: %.1f\n", timing.played / timing.wall);
    std::printf("verify: %d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    engine::Prefs::CloseMain();
    return failed > 0 ? 1 : 0;
}

}  // namespace kegloop
