// The window's events become the primary pointer and keys: the first finger owns the
// pointer until it lifts, the mouse waits meanwhile, Escape is the back key; a recording of
// the session replays it exactly.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

using namespace engine;

namespace {

// Pushes SDL events into a real window session, checks the resulting pointer and back key, then
// replays the session's recording headless and expects the same frames. Feeder drives both runs:
// each Update stores the current input in gSeen and then calls the matching entry of
// gPushAfterFrame, whose events show up one frame later. Both globals must be reset between the
// runs. The test is skipped when the window session does not run successfully.
struct Seen {
    bool down, held, up, back;
    Vec2 position;
};
std::vector<Seen> gSeen;
std::vector<std::function<void()>> gPushAfterFrame;   // events for the next frame, by frame

class Feeder : public Component {
    ENGINE_COMPONENT(Feeder)
public:
    void Update() override {
        gSeen.push_back({Input::PointerDown(), Input::PointerHeld(), Input::PointerUp(), Input::BackPressed(),
                         Input::PointerPosition()});
        // The index of the entry just stored is the frame number, counted from 0. It is right only
        // if gSeen was empty when the run began.
        size_t f = gSeen.size() - 1;
        // There may be fewer entries than frames: the live run has 6 for 7 frames, since events
        // pushed in the last frame would never be seen.
        if (f < gPushAfterFrame.size() && gPushAfterFrame[f]) gPushAfterFrame[f]();
    }
};

// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse, which uses
// window coordinates.
void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void KeyPress(SDL_Keycode key, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

}  // namespace

TEST(WindowInput, FirstFingerIsThePrimaryPointerEscapeIsBackAndTheRecordingReplaysIt) {
    gSeen.clear();
    // Entry 0 runs in frame 0 and its finger press is seen in frame 1, so entry n here belongs to
    // row n + 1 of the want table.
    gPushAfterFrame = {
        [] { Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f); },
        [] {
            Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);            // ignored while a finger leads
            Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);       // a second finger is not the pointer
            Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
        },
        [] {
            // The second finger lifts first, yet frame 3 must report the release at finger 7's
            // position, 0.25 and 0.5 of the window.
            Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
            Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
        },
        [] {
            KeyPress(SDLK_ESCAPE, false);
            KeyPress(SDLK_ESCAPE, true);                 // key repeat is not a new press
        },
        [] {
            SDL_Event up{};
            up.type = SDL_KEYUP;
            up.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&up);
            // Finger 7 lifted two entries earlier, so the mouse may take the pointer now, and
            // frame 5 expects a press at 10,20.
            Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
        },
        [] { Mouse(SDL_MOUSEBUTTONUP, 12, 22); },
    };
    std::string recording = (std::filesystem::temp_directory_path() / ("kegloop-" + std::to_string(::getpid()) + "-session.replay")).string();
    AppOptions o;
    o.frames = 7;
    o.software = true;
    o.record = recording;
    {
        // The block destroys this application before the second run opens the file it recorded.
        Application app(o);
        int code = app.Run([](Scene& s, Application&) { s.CreateNode("feeder")->AddComponent<Feeder>(); });
        if (code != 0) GTEST_SKIP() << "no window could open here";
    }
    ASSERT_EQ(gSeen.size(), 7u);
    // The finger rows are fractions of the window, so their expected positions are worked out from
    // the size the session really had.
    Vec2 size = Input::ScreenSize();
    struct Want { bool down, held, up, back; Vec2 position; };
    const Want want[] = {
        {false, false, false, false, {0, 0}},
        {true, true, false, false, {size.x * 0.5f, size.y * 0.25f}},
        {false, true, false, false, {size.x * 0.5f, size.y * 0.5f}},
        {false, false, true, false, {size.x * 0.25f, size.y * 0.5f}},
        {false, false, false, true, {size.x * 0.25f, size.y * 0.5f}},
        {true, true, false, false, {10, 20}},
        {false, false, true, false, {12, 22}},
    };
    for (size_t f = 0; f < 7; ++f) {
        EXPECT_EQ(gSeen[f].down, want[f].down) << "frame " << f;
        EXPECT_EQ(gSeen[f].held, want[f].held) << "frame " << f;
        EXPECT_EQ(gSeen[f].up, want[f].up) << "frame " << f;
        EXPECT_EQ(gSeen[f].back, want[f].back) << "frame " << f;
        // Half a pixel of slack allows for rounding between fractions and pixels.
        EXPECT_NEAR(gSeen[f].position.x, want[f].position.x, 0.5f) << "frame " << f;
        EXPECT_NEAR(gSeen[f].position.y, want[f].position.y, 0.5f) << "frame " << f;
    }

    // The recording plays the session back headless, frame for frame.
    std::vector<Seen> live = gSeen;
    gSeen.clear();
    // With no entries left, Feeder only records, so all input in the second run comes from the
    // file.
    gPushAfterFrame.clear();
    AppOptions replay;
    replay.headless = true;
    replay.frames = 7;
    replay.replay = recording;
    Application headless(replay);
    ASSERT_EQ(headless.Run([](Scene& s, Application&) { s.CreateNode("feeder")->AddComponent<Feeder>(); }), 0);
    ASSERT_EQ(gSeen.size(), live.size());
    for (size_t f = 0; f < live.size(); ++f) {
        EXPECT_EQ(gSeen[f].down, live[f].down) << "frame " << f;
        EXPECT_EQ(gSeen[f].held, live[f].held) << "frame " << f;
        EXPECT_EQ(gSeen[f].up, live[f].up) << "frame " << f;
        EXPECT_EQ(gSeen[f].back, live[f].back) << "frame " << f;
        // The replay is held to a hundredth of a pixel, much closer than the live check, because
        // it is compared with the positions really seen and not with calculated ones.
        EXPECT_NEAR(gSeen[f].position.x, live[f].position.x, 0.01f) << "frame " << f;
        EXPECT_NEAR(gSeen[f].position.y, live[f].position.y, 0.01f) << "frame " << f;
    }
    std::filesystem::remove(recording);
}
