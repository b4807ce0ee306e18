// The preference store under a game's load: 10,000 reads and 1,000 writes spread over 60
// frames paced at 60 per second, on a real file in a temporary folder.
//   prefs-frame-commit-us: mean time from a frame's end to its commit being durable
//   prefs-main-thread-us:  main-thread cost per frame that writes (writes + frame commit)
//   prefs-read-ns:         one read from memory
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// mkdtemp fills in the X's in place, so the template has to be a writable local array. The name is
// copied into the returned string before the array goes out of scope. If the folder can't be made,
// the result is an empty string.
std::string TempDir() {
    char tmpl[] = "/tmp/kegloop-bench-prefs-XXXXXX";
    return mkdtemp(tmpl) ? tmpl : "";
}

// Keys shaped like the game's, some short enough for the small-string buffer, some not.
std::vector<std::string> Keys() {
    // The list comes to 200 + 100 + 20 + 3 = 323 keys. The strides used to walk it depend on that
    // length, so check them when adding or removing a key.
    std::vector<std::string> keys;
    for (int i = 1; i <= 200; ++i) keys.push_back("StarLevel" + std::to_string(i));
    for (int i = 1; i <= 100; ++i) keys.push_back("LEVEL_" + std::to_string(i) + "_Normal_STATS");
    for (int i = 1; i <= 20; ++i) keys.push_back("Chapter" + std::to_string(i));
    keys.push_back("Coin");
    keys.push_back("PinProgress");
    keys.push_back("TimeToShowAds");
    return keys;
}

// Gives each key a type by its index, testing 7 before 5: index 35 becomes a string, 10 a float,
// 11 an int. Index 0 counts as a multiple of 7 and is a string.
void Fill(Prefs& prefs, const std::vector<std::string>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 7 == 0) prefs.SetString(keys[i], "1000");
        else if (i % 5 == 0) prefs.SetFloat(keys[i], 0.1f * float(i));
        else prefs.SetInt(keys[i], int(i));
    }
    prefs.Flush();
}

struct FrameResult {
    double commitUs = 0;
    double mainUs = 0;
};

// Plays the 60 paced frames against a new store in its own folder and returns the two means. The
// inner block destroys the store before the folder is deleted, so no open store is left on removed
// files.
FrameResult RunFrames(PrefsSync sync) {
    std::string dir = TempDir();
    auto keys = Keys();
    FrameResult result;
    {
        auto prefs = Prefs::Open(dir, {.sync = sync});
        Fill(*prefs, keys);
        // Taken after Fill has flushed, so subtracting it later leaves the set-up writes out of
        // the figures.
        PrefsStats before = prefs->Stats();
        const int frames = 60, reads = 10000, writes = 1000;
        double mainUs = 0;
        int writingFrames = 0, w = 0, r = 0;
        int64_t sink = 0;
        auto next = Clock::now();
        for (int f = 0; f < frames; ++f) {
            // Multiplying before dividing spreads the remainder: the running ends are 166, 333,
            // 500 and finally exactly 10000. The stride 31 shares no factor with 323, so every key
            // is read before one repeats. These reads come before t0 and stay out of the
            // main-thread time.
            for (int end = reads * (f + 1) / frames; r < end; ++r) sink += prefs->GetInt(keys[size_t(r * 31) % keys.size()]);
            auto t0 = Clock::now();
            // The same split gives ends of 16, 33 and 50, so a frame makes 16 or 17 writes.
            int end = writes * (f + 1) / frames;
            bool wrote = w < end;
            for (; w < end; ++w) {
                // As 323 is 17 * 19, this stride returns to its first key after 19 writes. No key
                // is therefore written twice within one frame.
                const std::string& k = keys[size_t(w * 17) % keys.size()];
                if (w % 3 == 0) prefs->SetFloat(k, float(w) * 0.5f);
                else prefs->SetInt(k, w);
            }
            // Inside the timed span, so the main-thread figure includes handing over the frame as
            // well as the setters.
            prefs->CommitFrame();
            if (wrote) {
                mainUs += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                ++writingFrames;
            }
            // The deadline moves on by a fixed step from the previous deadline, not from the
            // current time, so a late wake-up in one frame doesn't push back all the later ones.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        // Comes before the second snapshot, so that what the flush commits is in the counts.
        prefs->Flush();
        benchmark::DoNotOptimize(sink);
        PrefsStats after = prefs->Stats();
        uint64_t n = after.framesCommitted - before.framesCommitted;
        // Total latency gained divided by frames committed in between, or 0 when nothing was
        // committed.
        result.commitUs = n ? (after.totalCommitLatencyUs - before.totalCommitLatencyUs) / double(n) : 0;
        result.mainUs = writingFrames ? mainUs / writingFrames : 0;
    }
    std::filesystem::remove_all(dir);
    return result;
}

// Times a million reads as one block, since reading the clock around each would swamp a cost in
// nanoseconds. The loop and the index arithmetic are part of the figure.
double ReadNs() {
    auto prefs = Prefs::InMemory();
    auto keys = Keys();
    for (size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], int(i));
    const int n = 1000000;
    int64_t sink = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) sink += prefs->GetInt(keys[size_t(i * 31) % keys.size()]);
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / n;
    benchmark::DoNotOptimize(sink);
    return ns;
}

void BM_PrefsRead(benchmark::State& state) {
    auto prefs = Prefs::InMemory();
    auto keys = Keys();
    for (size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], int(i));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(prefs->GetInt(keys[i++ % keys.size()]));
}
BENCHMARK(BM_PrefsRead);

// Runs unpaced, unlike RunFrames. Each pass writes 17 neighbouring keys, close to the 1000 / 60
// writes of a game frame, and the window slides by one key. Since v grows each pass, a key written
// in the last pass gets a different value in this one.
void BM_PrefsWriteAndCommitFrame(benchmark::State& state) {
    std::string dir = TempDir();
    auto keys = Keys();
    {
        auto prefs = Prefs::Open(dir);
        int v = 0;
        for (auto _ : state) {
            for (int k = 0; k < 17; ++k) prefs->SetInt(keys[size_t(v + k) % keys.size()], v);
            prefs->CommitFrame();
            ++v;
        }
        prefs->Flush();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWriteAndCommitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Read before Initialize, which removes the flags it recognises and lowers argc.
    const bool runBenchmarks = argc > 1;  // any --benchmark_* flag also runs the Google Benchmark cases
    benchmark::Initialize(&argc, argv);
    Log::SetStderrLevel(LogLevel::Warning);
    // Mean of three rounds of 60 frames each, with the game's settings and with an fsync
    // per frame for comparison.
    const int rounds = 3;
    FrameResult game, full;
    // The two settings alternate within a round, so a slow drift in the machine's speed falls on
    // both alike.
    for (int round = 0; round < rounds; ++round) {
        FrameResult g = RunFrames(PrefsSync::Normal);
        FrameResult f = RunFrames(PrefsSync::Full);
        game.commitUs += g.commitUs / rounds;
        game.mainUs += g.mainUs / rounds;
        full.commitUs += f.commitUs / rounds;
    }
    std::printf("prefs-frame-commit-us: %.1f\n", game.commitUs);
    std::printf("prefs-main-thread-us: %.2f\n", game.mainUs);
    std::printf("prefs-read-ns: %.1f\n", ReadNs());
    std::printf("prefs-frame-commit-us-fsync-each-frame: %.1f\n", full.commitUs);
    if (runBenchmarks) benchmark::RunSpecifiedBenchmarks();
    return 0;
}
