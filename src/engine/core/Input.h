// Input state of the current frame, written by the platform backend (SDL or headless
// script) before the frame runs and read by game code. The primary pointer is the first
// touch or the left mouse button; positions are in window pixels, origin top left.
//
// The flags say what happened over the frame as a whole; a gesture quicker than a frame
// (down, moves and up between two frames) sets down and up together and keeps only the
// last position. `PointerEvents()` keeps that frame's pointer events in the order they came,
// each with its own position, for code that must follow a gesture step by step.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint8_t { None, Back, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Space, Enter, Count };

/// A pointer message for UI targets.
struct PointerEvent {
    Vec2 screenPosition;  // window pixels, origin top left
};

/// One scripted or replayed input event.
struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    Vec2 position;        // for pointer events, window pixels
    Key key = Key::None;  // for key events
};

class Input {
public:
    static bool PointerDown() { return state().down; }   ///< went down this frame
    static bool PointerHeld() { return state().held; }   ///< is down now
    static bool PointerUp() { return state().up; }       ///< went up this frame
    static Vec2 PointerPosition() { return state().position; }
    /// This frame's down, moves while held, and up of the primary pointer, in order (hover
    /// moves are not in it). At most kMaxPointerEvents: past that, moves are merged.
    static std::span<const InputEvent> PointerEvents() { return {state().events.data(), state().eventCount}; }
    static constexpr size_t kMaxPointerEvents = 32;
    static bool BackPressed() { return KeyDown(Key::Back); }
    static bool KeyDown(Key k) { return state().keyDown[size_t(k)]; }
    static bool KeyHeld(Key k) { return state().keyHeld[size_t(k)]; }

    /// Screen size in pixels (the window or the headless surface).
    static Vec2 ScreenSize() { return state().screen; }
    static void SetScreenSize(Vec2 size) { state().screen = size; }

    // Backend side -----------------------------------------------------------------------
    /// Clears the went-down / went-up flags; call once before the frame's events.
    static void BeginFrame();
    static void Apply(const InputEvent& e);
    /// Forgets everything (tests).
    static void Reset();

private:
    struct State {
        bool down = false, held = false, up = false;
        Vec2 position;
        std::array<InputEvent, kMaxPointerEvents> events{};
        size_t eventCount = 0;
        bool keyDown[size_t(Key::Count)] = {};
        bool keyHeld[size_t(Key::Count)] = {};
        Vec2 screen{540, 960};
    };
    static State& state();
    static void Record(const InputEvent& e);
};

/// Frame-indexed input for the headless runner: events of frame N are applied before
/// frame N runs (frames count from 0).
class InputScript {
public:
    void Add(uint64_t frame, InputEvent e) { events_[frame].push_back(e); }
    void Tap(uint64_t frame, Vec2 p);
    /// Press at `from` on `frame`, move over `frames` frames, release at `to`.
    void Swipe(uint64_t frame, Vec2 from, Vec2 to, int frames = 6);
    /// Applies the events of `frame` (after Input::BeginFrame).
    void ApplyFrame(uint64_t frame) const;
    bool Empty() const { return events_.empty(); }
    uint64_t LastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

private:
    std::map<uint64_t, std::vector<InputEvent>> events_;
};

}  // namespace engine
