// The game in a real window, as a player starts it: the kegloop binary run under an Xvfb
// server of our own (on a display Xvfb picks free), with no flags but the level, on the
// path it chooses by itself. For the home screen and for Normal 12:
//   window-first-present-ms   exec to the first frame on screen (median of 7 starts)
//   window-frame-cpu-ms       process CPU (all threads) per frame over 10 s, every frame
//                             drawn (the cost of a frame that changes)
//   window-idle-cpu-ms-per-s  process CPU per second over 10 s of the screen left alone
//                             (from 11 s to 21 s after start)
//   window-peak-rss-mb        the largest resident set of those runs
//   window-path               the drawing path the game took, from its first log line
// Runs' start-up is taken out by subtracting a shorter run from a longer one.
// Targets: first present <= 60 ms, frame <= 3 ms, peak RSS <= 50 MB, idle <= 25 ms/s.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "XvfbServer.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    bool ok = false;
    double cpuMs = 0;      // user + system, all threads
    double peakMb = 0;
    std::string log;       // stderr and stdout
    long long spawnUs = 0; // monotonic clock at spawn
};

long long MonotonicUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `args` with `env` added, its output to a file; waits and reads its resource use.
Result RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& outFile) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        bool replaced = false;
        for (const std::string& mine : env)
            if (s.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0) replaced = true;
        if (!replaced) envStrings.push_back(s);
    }
    for (const std::string& mine : env) envStrings.push_back(mine);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    Result r;
    pid_t pid = 0;
    r.spawnUs = MonotonicUs();
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    int status = 0;
    struct rusage use {};
    if (wait4(pid, &status, 0, &use) != pid) return r;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.cpuMs = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 +
              double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
    r.peakMb = double(use.ru_maxrss) / 1024.0;
    r.log = ReadFile(outFile);
    return r;
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Case {
    std::string name;                 // printed after the figure's name
    std::vector<std::string> level;   // "--level X" or nothing (the home screen)
};

}  // namespace

int main() {
    std::string game = std::string(KEGLOOP_BINARY_DIR) + "/kegloop";
    if (access(game.c_str(), X_OK) != 0) {
        std::printf("window-bench: skipped (no %s; ./run build makes it)\n", game.c_str());
        return 0;
    }
    XvfbServer x;
    if (!x.Start()) {
        std::printf("window-bench: skipped (Xvfb cannot start; ./run setup installs xvfb)\n");
        return 0;
    }
    fs::path dir = fs::temp_directory_path() / ("kegloop-window-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string out = (dir / "out.txt").string();
    std::vector<std::string> env = {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"};
    std::regex presented(R"(monotonic clock (\d+) us)");
    std::regex path(R"(Platform: ((software|GPU) path[^\n]*))");

    std::vector<Case> cases = {{"home", {}}, {"normal12", {"--level", "normal:12"}}};
    for (const Case& c : cases) {
        auto args = [&](std::vector<std::string> extra) {
            std::vector<std::string> a = {game, "--data-dir", (dir / ("data-" + c.name)).string()};
            a.insert(a.end(), c.level.begin(), c.level.end());
            a.insert(a.end(), extra.begin(), extra.end());
            return a;
        };
        std::vector<double> firsts;
        std::string pathTaken = "unknown";
        double peak = 0;
        for (int i = 0; i < 7; ++i) {
            Result r = RunGame(args({"--frames", "2"}), env, out);
            std::smatch m;
            if (r.ok && std::regex_search(r.log, m, presented)) firsts.push_back(double(std::stoll(m[1]) - r.spawnUs) / 1000.0);
            if (std::regex_search(r.log, m, path)) pathTaken = m[1];
            peak = std::max(peak, r.peakMb);
        }
        // Per frame with every frame drawn, and per second left alone: an 11 s run less a 1 s one.
        Result drawnShort = RunGame(args({"--draw-every-frame", "--frames", "60"}), env, out);
        Result drawnLong = RunGame(args({"--draw-every-frame", "--frames", "660"}), env, out);
        // Left alone from 11 s to 21 s: past the start-up's sound making, and one full
        // round of the home screen's 16 s of motion.
        Result idleShort = RunGame(args({"--frames", "660"}), env, out);
        Result idleLong = RunGame(args({"--frames", "1260"}), env, out);
        for (const Result* r : {&drawnShort, &drawnLong, &idleShort, &idleLong}) peak = std::max(peak, r->peakMb);
        bool ok = drawnShort.ok && drawnLong.ok && idleShort.ok && idleLong.ok && !firsts.empty();
        if (!ok) {
            std::printf("window-bench.%s: failed (the game did not run under Xvfb; log: %s)\n", c.name.c_str(), out.c_str());
            continue;
        }
        std::printf("window-path.%s: %s\n", c.name.c_str(), pathTaken.c_str());
        std::printf("window-first-present-ms.%s: %.1f\n", c.name.c_str(), Median(firsts));
        std::printf("window-first-present-min-ms.%s: %.1f\n", c.name.c_str(), *std::min_element(firsts.begin(), firsts.end()));
        std::printf("window-frame-cpu-ms.%s: %.2f\n", c.name.c_str(), (drawnLong.cpuMs - drawnShort.cpuMs) / 600.0);
        std::printf("window-idle-cpu-ms-per-s.%s: %.1f\n", c.name.c_str(), (idleLong.cpuMs - idleShort.cpuMs) / 10.0);
        std::printf("window-peak-rss-mb.%s: %.1f\n", c.name.c_str(), peak);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
