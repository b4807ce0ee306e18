/*
 * Turns replay text into an InputScript, and single input events back into text lines. Load reads
 * a file up to a size cap and hands its text to Parse, which walks it line by line, splits each
 * line into words and adds one event for each event line it accepts. A size line sets the scale
 * for the pointer positions that follow it. FormatEvent writes the words that Parse reads, taking
 * key names from KeyName, which KeyFromName maps back to keys.
 */
#include "engine/platform/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>
#include <strings.h>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole word must be a finite number: "12px" leaves text behind and fails, and so do "nan" and
// "inf", which strtof itself accepts. `out` is written even on failure, so callers use it only
// after true.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && end != s.c_str() && *end == '\0' && std::isfinite(out);
}

bool ParseFrame(const std::string& s, uint64_t& out) {
    // strtoull accepts a sign and wraps negatives, so "-1" would become the largest frame number
    // instead of an error.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return end && *end == '\0';
}
}  // namespace

// Ignores case and takes "escape" as a second name for back; KeyName gives only "back", so a key
// read as "escape" is written as "back".
Key ReplayFile::KeyFromName(std::string_view name) {
    struct Named { const char* name; Key key; };
    static const Named kKeys[] = {{"back", Key::Back}, {"escape", Key::Back}, {"f1", Key::F1}, {"f2", Key::F2},
                                  {"f3", Key::F3}, {"f4", Key::F4}, {"f5", Key::F5}, {"f6", Key::F6},
                                  {"f7", Key::F7}, {"f8", Key::F8}, {"f9", Key::F9}, {"f10", Key::F10},
                                  {"f11", Key::F11}, {"f12", Key::F12}, {"space", Key::Space}, {"enter", Key::Enter}};
    for (const Named& k : kKeys)
        if (name.size() == std::strlen(k.name) && strncasecmp(name.data(), k.name, name.size()) == 0) return k.key;
    return Key::None;
}

const char* ReplayFile::KeyName(Key key) {
    // Indexed by the Key value, so the order must follow the enum. The assert below catches a key
    // added without a name, but not two that are swapped.
    static const char* const kNames[] = {"", "back", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "space", "enter"};
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count));
    return size_t(key) < size_t(Key::Count) ? kNames[size_t(key)] : "";
}

std::string ReplayFile::FormatEvent(uint64_t frame, const InputEvent& e) {
    char buf[96];
    switch (e.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerMove:
        case InputEvent::Type::PointerUp: {
            const char* name = e.type == InputEvent::Type::PointerDown ? "down" : e.type == InputEvent::Type::PointerMove ? "move" : "up";
            // Positions keep two decimals, so 275.5 is written as "275.50" and finer fractions are
            // rounded away.
            std::snprintf(buf, sizeof buf, "%llu %s %.2f %.2f\n", static_cast<unsigned long long>(frame), name, double(e.position.x),
                          double(e.position.y));
            break;
        }
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            std::snprintf(buf, sizeof buf, "%llu %s %s\n", static_cast<unsigned long long>(frame),
                          e.type == InputEvent::Type::KeyDown ? "key" : "keyup", KeyName(e.key));
            break;
    }
    return buf;
}

ReplayLoad ReplayFile::Parse(std::string_view text, std::string_view name, Vec2 screen) {
    ReplayLoad out;
    out.opened = true;
    Vec2 scale{1, 1};
    int lineNo = 0;
    size_t pos = 0;
    // `<=` together with the size() + 1 set below ends the loop after a last line that has no
    // newline. Text that does end in a newline gives one more, empty line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are dropped, so logged numbers match the file.
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        std::istringstream in{std::string(line)};
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // Captures by reference, so it reports the current line as it stands after the comment and
        // outer blanks are cut. It only logs and counts; the caller still has to `continue` or
        // fall out of the branch.
        auto bad = [&](const char* why) {
            Log::Error("Replay ", name, ":", lineNo, ": ", why, " in \"", line, "\"; line skipped");
            ++out.errors;
        };
        if (words[0] == "size") {
            float w = 0, h = 0;
            if (words.size() != 3 || !ParseFloat(words[1], w) || !ParseFloat(words[2], h) || w <= 0 || h <= 0) {
                bad("expected \"size WIDTH HEIGHT\" with positive numbers");
                continue;
            }
            // For a 1080 by 1920 screen, "size 540 960" gives a scale of 2 by 2, and a later "13
            // move 275.5 470" lands at 551, 940. Events above the size line keep the earlier
            // scale, and without a positive screen size the positions stay as written.
            if (screen.x > 0 && screen.y > 0) scale = {screen.x / w, screen.y / h};
            continue;
        }
        uint64_t frame = 0;
        if (words.size() < 2 || !ParseFrame(words[0], frame)) {
            bad("expected a frame number and an event (down, move, up, key, keyup)");
            continue;
        }
        const std::string& ev = words[1];
        if (ev == "down" || ev == "move" || ev == "up") {
            float x = 0, y = 0;
            if (words.size() != 4 || !ParseFloat(words[2], x) || !ParseFloat(words[3], y)) {
                bad("expected \"FRAME down|move|up X Y\"");
                continue;
            }
            InputEvent::Type type = ev == "down" ? InputEvent::Type::PointerDown
                                    : ev == "move" ? InputEvent::Type::PointerMove
                                                   : InputEvent::Type::PointerUp;
            out.script.Add(frame, {type, {x * scale.x, y * scale.y}});
        } else if (ev == "key" || ev == "keyup") {
            // A wrong word count and an unknown name such as "f13" both end as Key::None, so one
            // check covers them.
            Key k = words.size() == 3 ? KeyFromName(words[2]) : Key::None;
            if (k == Key::None) {
                bad("expected \"FRAME key|keyup NAME\" with back, f1..f12, space or enter");
                continue;
            }
            InputEvent e;
            e.type = ev == "key" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = k;
            out.script.Add(frame, e);
        } else {
            bad("unknown event (use down, move, up, key, keyup)");
        }
    }
    return out;
}

// A failed read returns an empty script with `opened` false, while Parse sets `opened` even if it
// rejects lines. Callers can so tell a missing file from one with errors.
ReplayLoad ReplayFile::Load(const std::string& path, Vec2 screen) {
    std::string text;
    FileRead read = ReadFileCapped(path, kMaxBytes, text);
    if (read != FileRead::Ok) {
        Log::Error("Replay: ", path, " ", FileReadWhy(read, kMaxBytes), "; running without recorded input");
        return {};
    }
    return Parse(text, path, screen);
}

}  // namespace engine
