// Replay files drive the primary pointer and keys frame by frame, exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/ReplayFile.h"

using namespace engine;

namespace {

// Feeds recorded input to the application and checks what a component sees in each frame. The
// first test writes a replay file, runs it headless and lets InputRecorder append one Seen per
// Update to gSeen, which is then compared as a whole with a table. The second test calls the
// parser and loader directly and checks their error counts, log lines and results. gSeen is
// global, so it has to be cleared before a run.
struct Seen {
    uint64_t frame;
    bool down, held, up;
    Vec2 position;
    bool back;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> gSeen;

class InputRecorder : public Component {
    ENGINE_COMPONENT(InputRecorder)
public:
    void Update() override {
        // The frame count is already 1 during the first Update, so one is taken off to match the
        // frame numbers in the replay file, which start at 0.
        gSeen.push_back({Time::frameCount() - 1, Input::PointerDown(), Input::PointerHeld(), Input::PointerUp(),
                         Input::PointerPosition(), Input::BackPressed()});
    }
};

std::string WriteTemp(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("kegloop-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path.string();
}

// Lets GoogleTest print readable frames when the vectors differ. It sits in the same namespace as
// Seen so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << "{frame " << s.frame << (s.down ? " down" : "") << (s.held ? " held" : "") << (s.up ? " up" : "") << " at "
             << s.position.x << "," << s.position.y << (s.back ? " back" : "") << "}";
}

}  // namespace

TEST(Replay, FileDrivesThePrimaryPointerAndBackKeyFrameByFrame) {
    std::string path = WriteTemp("swipe.replay",
                                 "# a swipe and a back press\n"
                                 "size 270 480\n"
                                 "1 down 10 20\n"
                                 "2 move 20 20\n"
                                 "2 move 30 40     # two moves in one frame: the last wins\n"
                                 "4 up 50 60\n"
                                 "5 key back\n"
                                 "6 keyup back\n"
                                 "6 down 5 5\n"
                                 "6 up 6 6         # a tap inside one frame\n");
    AppOptions o;
    o.headless = true;
    o.frames = 8;
    o.replay = path;
    // The file declares 270 by 480, so x is scaled by 540 / 270 and y by 960 / 480: the move to
    // 30,40 in frame 2 arrives as 60,80.
    o.width = 540;   // twice the recorded size: positions double
    o.height = 960;
    gSeen.clear();
    Application app(o);
    ASSERT_EQ(app.Run([](Scene& s, Application&) { s.CreateNode("rec")->AddComponent<InputRecorder>(); }), 0);
    // Frame 3 has no line in the file, so the pointer stays held where frame 2 left it. Back is
    // true only in the frame of the press. The tap in frame 6 reports down and up together but not
    // held, at its last position, 6,6 doubled to 12,12.
    const std::vector<Seen> want = {
        {0, false, false, false, {0, 0}, false},
        {1, true, true, false, {20, 40}, false},
        {2, false, true, false, {60, 80}, false},
        {3, false, true, false, {60, 80}, false},
        {4, false, false, true, {100, 120}, false},
        {5, false, false, false, {100, 120}, true},
        {6, true, false, true, {12, 12}, false},
        {7, false, false, false, {12, 12}, false},
    };
    EXPECT_EQ(gSeen, want);
    std::filesystem::remove(path);
}

TEST(Replay, BadLinesAreLoggedWithTheirLineAndSkipped) {
    Log::Capture log;
    ReplayLoad r = ReplayFile::Parse(
        "3 down 1 2\n"
        "x down 1 2\n"
        "4 hover 1 2\n"
        "5 down 1\n"
        "6 key shift\n"
        "-1 up 1 2\n"
        "size 0 10\n"
        "7 up 3 4\n",
        "t.replay");
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.errors, 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
    for (int line = 2; line <= 7; ++line) EXPECT_TRUE(log.Contains("t.replay:" + std::to_string(line) + ":")) << line;
    // Frame 7 comes from the last line, which shows that parsing goes on after the errors.
    EXPECT_EQ(r.script.LastFrame(), 7u);

    Log::Capture missing;
    // A file that cannot be opened gives an empty script and a log entry with its path.
    ReplayLoad none = ReplayFile::Load("/nonexistent/kegloop.replay");
    EXPECT_FALSE(none.opened);
    EXPECT_TRUE(none.script.Empty());
    EXPECT_TRUE(missing.Contains("/nonexistent/kegloop.replay"));

    // A device never ends: it is refused, not read.
    Log::Capture device;
    ReplayLoad zero = ReplayFile::Load("/dev/zero");
    EXPECT_FALSE(zero.opened);
    EXPECT_TRUE(device.Contains("Replay: /dev/zero is not a regular file; running without recorded input"));
}
