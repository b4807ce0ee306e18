// Command line of the game: see `kegloop --help`. Each sub-command is one function;
// play builds its scene in BuildScene.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "app/UiAutomation.h"
#include "app/Verify.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixer.h"
#include "engine/audio/SoundCheck.h"
#include "engine/content/CheckContent.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/io/ContentDir.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/render/ArtCache.h"

namespace {

const char* kUsage =
    "usage: kegloop [options]            play in a window\n"
    "       kegloop verify [MODE[:N]...]  check levels with their solutions (on the --size screen)\n"
    "       kegloop check-content         validate every content file\n"
    "       kegloop check-sounds [--write-wav DIR]  measure every sound and music track\n"
    "\n"
    "options:\n"
    "  --level MODE:N        start at that level (normal:1, challenge:3, time:7, limit:2)\n"
    "  --data-dir DIR        where the save lives\n"
    "  --content-dir DIR     where content/ is read from\n"
    "  --seed N              seed the random generator\n"
    "  --headless            run without a window (frames of exactly 1/60 s)\n"
    "  --frames N            run N frames, then exit (headless default: 60)\n"
    "  --screenshot FILE.png write the last frame as a picture\n"
    "  --replay FILE         feed recorded input (see src/engine/platform/ReplayFile.h)\n"
    "  --record FILE         write this window session's input as a replay file\n"
    "  --size WxH            window or picture size in pixels (default 540x960)\n"
    "  --software            windowed: draw with the software renderer (the default without a GPU)\n"
    "  --gpu                 windowed: draw through the GPU even when GL is a software rasterizer\n"
    "  --draw-every-frame    windowed: draw frames that show nothing new too (benchmarks)\n"
    "  --log FILE            also append every log line to FILE\n"
    // UI automation and the developer switch
    "  --tap TARGET[#N][@FRAME]  press a visible button by component type or node name\n"
    "                        (repeatable, in order; #N the N-th match, @FRAME at that frame)\n"
    "  --autoplay            each attempt plays its level's recorded solution\n"
    "  --test-mode           the developer test switch: rewards without video, locks open\n"
    "  --help, --version\n"
    "\n"
    "keys: Escape back, F9 frame times, F11 full screen\n";

// Filled by Parse, then completed by main and read by the Run functions. The initial "play" also
// means that no sub-command has been named yet: Parse takes verify or check-content as a command
// only while that value stands.
struct CommandLine {
    engine::AppOptions app;
    std::string command = "play";   // play | verify | check-content | help | version
    std::vector<std::string> commandArgs;
    // As typed after Parse; main replaces it with the folder the search found, so the Run
    // functions get a folder that is not empty.
    std::string contentDir;
    // UI automation and the developer switch
    std::vector<kegloop::TapTarget> taps;
    bool autoplay = false;
    bool testMode = false;
};

// The whole string must be a number: strtoll stops at the first character it cannot use, so "12x"
// leaves end on the x and fails. An empty string needs its own test, because end then sits on the
// terminator too. A number too big for long long comes back as that type's limit, which the
// callers' much smaller hi turns down. out is written even when the result is false.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && out >= lo && out <= hi;
}

// Checks the form, not whether the level exists: "normal:500" passes although that mode has 200
// levels. The split is at the first colon, so "time:7:1" fails when ParseInt meets the second one.
bool ValidLevel(const std::string& s) {
    size_t colon = s.find(':');
    if (colon == std::string::npos) return false;
    std::string mode = s.substr(0, colon);
    long long n = 0;
    return (mode == "normal" || mode == "challenge" || mode == "time" || mode == "limit") &&
           ParseInt(s.substr(colon + 1), 1, 100000, n);
}

// Returns false (after printing why) when the command line is wrong.
bool Parse(int argc, char** argv, CommandLine& cl) {
    bool dataDirGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so that the loop does
        // not read it again as an option. Whatever comes next is taken, dashes or not:
        // "--screenshot --headless" names a picture "--headless" and leaves the window mode alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kegloop: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        // Parsing goes on after this, so a wrong argument later on the line still ends in an error
        // instead of the help text.
        if (a == "--help" || a == "-h") {
            cl.command = "help";
        } else if (a == "--version") {
            cl.command = "version";
        } else if (a == "--headless") {
            cl.app.headless = true;
        } else if (a == "--software" || a == "--gpu") {
            (a == "--gpu" ? cl.app.gpu : cl.app.software) = true;
            // Tested after either flag is set, so the clash is found in both orders.
            if (cl.app.gpu && cl.app.software) {
                std::fprintf(stderr, "kegloop: --software and --gpu exclude each other\n");
                return false;
            }
        } else if (a == "--draw-every-frame") {
            cl.app.drawEveryFrame = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseInt(v, 0, 100000000, n)) {
                std::fprintf(stderr, "kegloop: --frames wants a whole number of frames, not \"%s\"\n", v.c_str());
                return false;
            }
            cl.app.frames = int(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The upper bound is the largest uint32_t, so the cast below loses nothing.
            if (!ParseInt(v, 0, 4294967295LL, n)) {
                std::fprintf(stderr, "kegloop: --seed wants a number from 0 to 4294967295, not \"%s\"\n", v.c_str());
                return false;
            }
            cl.app.seed = uint32_t(n);
        } else if (a == "--screenshot") {
            if (!value(cl.app.screenshot)) return false;
        } else if (a == "--replay") {
            if (!value(cl.app.replay)) return false;
        } else if (a == "--record") {
            if (!value(cl.app.record)) return false;
        } else if (a == "--data-dir") {
            if (!value(cl.app.dataDir)) return false;
            if (cl.app.dataDir.empty()) {
                // An empty folder would fall back to the player's own save.
                std::fprintf(stderr, "kegloop: --data-dir wants a folder, not \"\"\n");
                return false;
            }
            dataDirGiven = true;
        } else if (a == "--content-dir") {
            if (!value(cl.contentDir)) return false;
        } else if (a == "--log") {
            if (!value(v)) return false;
            if (!engine::Log::OpenFile(v)) return false;
        } else if (a == "--level") {
            if (!value(v)) return false;
            if (!ValidLevel(v)) {
                std::fprintf(stderr, "kegloop: --level wants MODE:N with MODE normal, challenge, time or limit and N from 1 (\"%s\")\n", v.c_str());
                return false;
            }
            cl.app.level = v;
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char tail = 0;
            // The trailing %c is there to catch leftovers: "540x960" fills two values and passes,
            // "540x960px" also fills tail and gives 3, and "540" gives 1.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "kegloop: --size wants WIDTHxHEIGHT in pixels (16..8192), not \"%s\"\n", v.c_str());
                return false;
            }
            cl.app.width = w;
            cl.app.height = h;
        // UI automation and the developer switch ---------------------------------------
        } else if (a == "--tap") {
            if (!value(v)) return false;
            std::string why;
            auto tap = kegloop::ParseTapTarget(v, why);
            if (!tap) {
                std::fprintf(stderr, "kegloop: --tap \"%s\": %s\n", v.c_str(), why.c_str());
                return false;
            }
            cl.taps.push_back(*tap);
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--test-mode") {
            cl.testMode = true;
        // ---------------------------------------------------------------------------------
        } else if ((a == "verify" || a == "check-content") && cl.command == "play") {
            // Once a command is set, the next branch gets the plain words, so in "verify normal:3
            // time:7" the last two become arguments. Options may stand between them, since those
            // are matched earlier in the chain. A plain word with no command before it falls
            // through to the error.
            cl.command = a;
        } else if ((cl.command == "verify" || cl.command == "check-content") && !a.empty() && a[0] != '-') {
            cl.commandArgs.push_back(a);
        } else {
            std::fprintf(stderr, "kegloop: unknown argument \"%s\" (see kegloop --help)\n", a.c_str());
            return false;
        }
    }
    // Waits until the loop is over because --data-dir may stand before or after the sub-command.
    if (dataDirGiven && (cl.command == "verify" || cl.command == "check-content")) {
        std::fprintf(stderr, "kegloop: %s %s, so --data-dir would do nothing\n", cl.command.c_str(),
                     cl.command == "verify" ? "plays every level on a fresh save in memory" : "reads no save");
        return false;
    }
    // A negative count means that --frames was not given, since ParseInt refuses values below 0
    // there; an explicit "--frames 0" is therefore kept. Done after the loop so that --headless
    // and --frames work in either order.
    if (cl.app.headless && cl.app.frames < 0) cl.app.frames = 60;
    return true;
}

// The scene `kegloop` plays: the game's main scene, at the level asked for (--level).
int RunPlay(const CommandLine& cl) {
    // These two are declared outside the block because they are needed after the application is
    // destroyed at its closing brace, which has to happen before the save is closed.
    bool started = true;
    int code = 0;
    {
        engine::Application app(cl.app);
        code = app.Run([&](engine::Scene& scene, engine::Application& a) {
            const engine::AppOptions& o = a.options();
            // A window gets the sound device; headless keeps the recording mixer.
            if (!o.headless)
                if (auto mixer = engine::SdlMixer::Open()) engine::Audio::SetMixer(std::move(mixer));
            // UI automation: ready before the start, so that a first level set up at once
            // (--level) already plays its solution.
            if (!cl.taps.empty() || cl.autoplay) {
                auto& automation = scene.System<kegloop::UiAutomation>();
                for (const kegloop::TapTarget& t : cl.taps) automation.AddTap(t);
                if (cl.autoplay)
                    automation.SetAutoplay(cl.contentDir.empty() ? engine::DefaultContentDir() : cl.contentDir);
            }
            started = kegloop::StartGame(scene, {.dataDir = o.dataDir, .contentDir = cl.contentDir, .level = o.level,
                                                 .headless = o.headless, .testMode = cl.testMode});
            // The callback's own result is not used, so a failed start is passed out through
            // started while Quit asks the application to end.
            if (!started) a.Quit();
        });
        engine::Audio::SetMixer(nullptr);  // before SDL shuts down with the application
    }
    engine::Prefs::CloseMain();  // once the scene is gone: the last frame's writes reach the disk
    // A failed start gives 2 whatever Run returned, the same code main uses for a bad command line
    // or when no content folder is found.
    return started ? code : 2;
}

// Hands over the level arguments, the content folder and the screen size; other settings in
// cl.app, such as the seed or the frame count, are not passed on. The kegloop:: prefix picks the
// verifier itself rather than this wrapper of the same name.
int RunVerify(const CommandLine& cl) {
    return kegloop::RunVerify(cl.commandArgs,
                              {.contentDir = cl.contentDir, .width = cl.app.width, .height = cl.app.height});
}

// Checks against the global component registry, so main has to call RegisterEveryComponent first.
int RunCheckContent(const CommandLine& cl) {
    return engine::CheckContent(cl.commandArgs, engine::ComponentRegistry::Global(), cl.contentDir);
}

}  // namespace

// The order of the steps matters. check-sounds is picked out before Parse, which would reject the
// word. Help and version answer before the content search, so they work without a content folder.
// The folder found is then given to the art and audio caches and the components are registered,
// all before a command that loads content runs.
int main(int argc, char** argv) {
    // check-sounds takes its own options (--write-wav DIR, --content-dir DIR).
    if (argc >= 2 && std::string(argv[1]) == "check-sounds") return engine::CheckSoundsMain(argc - 2, argv + 2);
    CommandLine cl;
    if (!Parse(argc, argv, cl)) return 2;
    if (cl.command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (cl.command == "version") {
        std::printf("kegloop %s\n", KEGLOOP_VERSION);
        return 0;
    }
    // Content: --content-dir, then $KEGLOOP_CONTENT_DIR, then beside the executable.
    engine::ContentDirSearch content = engine::FindContentDir(cl.contentDir, engine::ExecutableDir());
    if (content.dir.empty()) {
        std::fprintf(stderr, "kegloop: no content folder (one with scenes/main.json) found; looked in %s\n",
                     content.Where().c_str());
        return 2;
    }
    // From here on the path found replaces the one typed, so the caches, the icon and each command
    // use the same folder, also when it came from the environment or from beside the executable.
    cl.contentDir = content.dir;
    engine::ArtCache::SetContentDir(cl.contentDir);
    engine::AudioClips::SetContentRoot(cl.contentDir);
    // The desktop groups and labels the window by this class and icon.
    cl.app.appId = "kegloop";
    cl.app.icon = cl.contentDir + "/art/app/kegloop_icon.svg";
    kegloop::RegisterEveryComponent();  // content names the engine's and the game's types
    if (cl.command == "verify") return RunVerify(cl);
    if (cl.command == "check-content") return RunCheckContent(cl);
    // Only "play" is left at this point, as the other commands have returned above.
    return RunPlay(cl);
}
