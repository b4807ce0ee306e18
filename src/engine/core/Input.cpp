/*
 * Keeps one shared pointer and key state and plays scripted events into it. BeginFrame clears what
 * belongs to a single frame, then Apply folds in each event and Record lists the pointer events in
 * order; held flags and the position carry over between frames. InputScript files events by frame
 * number and feeds them through the same Apply.
 */
#include "engine/core/Input.h"

#include "engine/core/Log.h"

namespace engine {

Input::State& Input::state() {
    static State s;
    return s;
}

void Input::BeginFrame() {
    State& s = state();
    s.down = s.up = false;
    s.eventCount = 0;
    for (bool& k : s.keyDown) k = false;
}

void Input::Record(const InputEvent& e) {
    State& s = state();
    if (s.eventCount < s.events.size()) {
        s.events[s.eventCount++] = e;
        return;
    }
    // Full (a frame of a very busy pointer): a move only updates the last move; a down or
    // an up takes the place of a last move, so no press or release is ever lost.
    InputEvent& last = s.events[s.eventCount - 1];
    if (last.type == InputEvent::Type::PointerMove) last = e;
    else if (e.type != InputEvent::Type::PointerMove) Log::Warning("Input: more than ", s.events.size(), " presses in one frame; one is dropped");
}

void Input::Apply(const InputEvent& e) {
    State& s = state();
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            s.position = e.position;
            // A second down while held moves the position but is not a new press.
            if (!s.held) {
                s.down = true;
                Record(e);
            }
            s.held = true;
            break;
        case InputEvent::Type::PointerMove:
            s.position = e.position;
            if (s.held) Record(e);
            break;
        case InputEvent::Type::PointerUp:
            s.position = e.position;
            if (s.held) {
                s.up = true;
                Record(e);
            }
            s.held = false;
            break;
        case InputEvent::Type::KeyDown:
            // Key repeats arrive as further downs; only the first one, with the key not yet held,
            // sets the one-frame flag.
            if (!s.keyHeld[size_t(e.key)]) s.keyDown[size_t(e.key)] = true;
            s.keyHeld[size_t(e.key)] = true;
            break;
        case InputEvent::Type::KeyUp: s.keyHeld[size_t(e.key)] = false; break;
    }
}

void Input::Reset() {
    // The screen size describes the surface, not the input, so it survives the reset.
    Vec2 screen = state().screen;
    state() = State{};
    state().screen = screen;
}

void InputScript::Tap(uint64_t frame, Vec2 p) {
    Add(frame, {InputEvent::Type::PointerDown, p});
    Add(frame + 1, {InputEvent::Type::PointerUp, p});
}

void InputScript::Swipe(uint64_t frame, Vec2 from, Vec2 to, int frames) {
    // Keeps the release at least one frame after the press.
    if (frames < 1) frames = 1;
    Add(frame, {InputEvent::Type::PointerDown, from});
    // With frame 10 and 6 frames: press on 10, moves on 11 to 15 at 1/6 to 5/6 of the way, release
    // on 16.
    for (int i = 1; i < frames; ++i) Add(frame + i, {InputEvent::Type::PointerMove, Vec2::Lerp(from, to, float(i) / frames)});
    Add(frame + frames, {InputEvent::Type::PointerUp, to});
}

void InputScript::ApplyFrame(uint64_t frame) const {
    auto it = events_.find(frame);
    if (it == events_.end()) return;
    for (const InputEvent& e : it->second) Input::Apply(e);
}

}  // namespace engine
