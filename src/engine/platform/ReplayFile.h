// Replay files: recorded input for the headless runner, one event per line.
//
//     # comment
//     size 540 960          optional: the screen the positions were taken on; positions are
//                           scaled to the current screen (default: no scaling)
//     12 down 270 480       frame, event, pixel position (origin top left)
//     13 move 275.5 470
//     18 up 300 460
//     40 key back           key press (down this frame) ... keyup releases it
//     41 keyup back
//
// Frames count from 0; events of frame N are applied before frame N runs, in file order.
// `kegloop --record FILE` writes what a windowed session received in this format.
// Keys: back, f1..f12, space, enter. A bad line logs its file and line number and is
// skipped; the rest of the file still plays.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Input.h"

namespace engine {

struct ReplayLoad {
    InputScript script;
    int errors = 0;       // lines skipped
    bool opened = false;  // false: the file could not be read (logged)
};

class ReplayFile {
public:
    /// Largest replay file read (hours of recorded input; a device or a pipe is refused).
    static constexpr size_t kMaxBytes = 32u << 20;
    /// Reads `path`, scaling positions from its `size` line to `screen` (when both given).
    static ReplayLoad Load(const std::string& path, Vec2 screen = {});
    /// Parses replay text; `name` is used in error lines.
    static ReplayLoad Parse(std::string_view text, std::string_view name = "replay", Vec2 screen = {});
    /// The key called `name` ("back", "f9"...), or Key::None.
    static Key KeyFromName(std::string_view name);
    /// The name a replay file uses for `key` ("" for Key::None).
    static const char* KeyName(Key key);
    /// One replay line (with its newline) for an event of `frame`.
    static std::string FormatEvent(uint64_t frame, const InputEvent& e);
};

}  // namespace engine
