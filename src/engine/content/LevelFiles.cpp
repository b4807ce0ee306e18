/*
 * Finds the numbered level files of one mode on disk and, separately, reads the recorded solution
 * of a level from JSON. Both append what they find wrong to a list of problems and carry on where
 * they can, so one run shows many mistakes. The scan collects files by number first and only then
 * drops those past the last level, using the same message function that is offered on its own.
 * Neither half calls the other.
 */
#include "engine/content/LevelFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/content/LoadState.h"

namespace engine {

// An empty result means the number is fine. A count of 0 or less sets no limit; with a count of
// 20, level 20 passes and level 21 gets the message.
std::string PastLastLevel(std::string_view mode, int number, int count) {
    if (count <= 0 || number <= count) return "";
    return "level " + std::to_string(number) + " is past the last of the " + std::to_string(count) + " " +
           std::string(mode) + " levels, so the game never plays it; renumber or remove the file";
}

// Returns the levels in ascending number order, gaps included. A null `problems` silences the
// reports but skips the same files.
std::vector<LevelFile> FindLevelFiles(const std::string& contentDir, std::string_view mode, ContentProblems* problems,
                                      int count) {
    namespace fs = std::filesystem;
    std::vector<LevelFile> out;
    std::string folder = "levels/" + std::string(mode);
    std::error_code ec;
    fs::directory_iterator it(fs::path(contentDir) / folder, ec), end;
    // A folder that cannot be opened gives an empty list and no problem.
    if (ec) return out;
    // Directory order is unspecified; the map sorts by number and exposes two names for one level,
    // such as "1.json" and "001.json".
    std::map<int, std::string> byNumber;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        std::string stem = name.substr(0, name.size() - 5);
        // Six digits at most keep std::stoi below within int, so it cannot throw.
        bool digits = !stem.empty() && stem.size() <= 6 &&
                      std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
        std::string shown = "content/" + folder + "/" + name;
        if (!digits || std::stoi(stem) == 0) {
            if (problems)
                problems->push_back({shown, "", "a level file is named by its number from 1, like \"001.json\""});
            continue;
        }
        int n = std::stoi(stem);
        auto [at, fresh] = byNumber.emplace(n, folder + "/" + name);
        if (!fresh) {
            if (problems)
                problems->push_back({shown, "", "level " + std::to_string(n) + " is also \"content/" + at->second +
                                                    "\"; keep one file per number"});
            // The name that sorts first wins, so "001.json" beats "1.json" whichever the directory
            // lists first.
            if (name < at->second.substr(folder.size() + 1)) at->second = folder + "/" + name;
        }
    }
    for (auto& [n, path] : byNumber) {
        if (std::string past = PastLastLevel(mode, n, count); !past.empty()) {
            if (problems) problems->push_back({"content/" + path, "", past});
            continue;
        }
        out.push_back({std::string(mode), n, path});
    }
    return out;
}

// Fills `s` as it goes, so after a false return it may hold part of the solution.
bool ParseSolution(const Json& j, const std::string& file, const std::string& pointer, LevelSolution& s,
                   ContentProblems& out) {
    // `out` may already hold problems from elsewhere; success means that this call added none.
    size_t before = out.size();
    auto problem = [&](const std::string& p, std::string m) { out.push_back({file, p, std::move(m)}); };
    // False means either absent, which is not reported here, or invalid, which is; `v` then keeps
    // its value. The upper bound also keeps the sum of two frame numbers within int.
    auto readInt = [&](const Json& obj, const char* key, const std::string& p, int& v, int min) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > 10'000'000) {
            problem(JsonPointerAppend(p, std::string(key)),
                    "expected a whole number of frames from " + std::to_string(min) + ", got " +
                        (it->is_number() ? it->dump() : std::string(JsonKind(*it))));
            return false;
        }
        v = it->get<int>();
        return true;
    };
    // A point is required: a missing one is reported at the enclosing object, a malformed one at
    // its own key.
    auto readPoint = [&](const Json& obj, const char* key, const std::string& p, Vec2& v) {
        auto it = obj.find(key);
        std::string err;
        float c[2];
        int n = 0;
        if (it == obj.end()) problem(p, std::string("expected \"") + key + "\": [x, y] in world units");
        else if (!ReadVec(*it, c, 2, 2, n, err)) problem(JsonPointerAppend(p, std::string(key)), err);
        else v = {c[0], c[1]};
    };
    auto unknown = [&](const Json& obj, const std::string& p, std::initializer_list<const char*> keys) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            std::string list;
            for (const char* k : keys) {
                ok |= it.key() == k;
                list += (list.empty() ? "\"" : ", \"") + std::string(k) + "\"";
            }
            if (!ok) problem(JsonPointerAppend(p, it.key()), "unknown key \"" + it.key() + "\" (expected one of: " + list + ")");
        }
    };
    if (!j.is_object()) {
        problem(pointer, std::string("expected a solution object {\"frames\", \"swipes\", \"taps\"}, got ") + JsonKind(j));
        return false;
    }
    unknown(j, pointer, {"frames", "swipes", "taps"});
    readInt(j, "frames", pointer, s.frames, 1);
    auto list = [&](const char* key, auto&& each) {
        auto it = j.find(key);
        if (it == j.end()) return;
        std::string p = JsonPointerAppend(pointer, std::string(key));
        if (!it->is_array()) {
            problem(p, std::string("expected a list, got ") + JsonKind(*it));
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string ep = JsonPointerAppend(p, i);
            if (!e.is_object()) problem(ep, std::string("expected an object, got ") + JsonKind(e));
            else each(e, ep);
        }
    };
    list("swipes", [&](const Json& e, const std::string& p) {
        unknown(e, p, {"frame", "from", "to", "frames"});
        LevelSolution::Swipe w;
        // The second test avoids reporting an invalid "frame" again as missing.
        if (!readInt(e, "frame", p, w.frame, 0) && !e.contains("frame")) problem(p, "expected \"frame\": the frame of the press");
        readInt(e, "frames", p, w.frames, 1);
        readPoint(e, "from", p, w.from);
        readPoint(e, "to", p, w.to);
        s.swipes.push_back(w);
    });
    list("taps", [&](const Json& e, const std::string& p) {
        unknown(e, p, {"frame", "at"});
        LevelSolution::Tap t;
        if (!readInt(e, "frame", p, t.frame, 0) && !e.contains("frame")) problem(p, "expected \"frame\": the frame of the tap");
        readPoint(e, "at", p, t.at);
        s.taps.push_back(t);
    });
    // Runs last because it needs the total and every swipe. A press at frame 10 lasting 20 frames
    // ends at 30, so the run needs at least 31. Only the first such swipe is reported.
    for (const auto& w : s.swipes)
        if (w.frame + w.frames >= s.frames) {
            problem(pointer, "a swipe ends at frame " + std::to_string(w.frame + w.frames) + ", after the run of " +
                                 std::to_string(s.frames) + " frames");
            break;
        }
    return out.size() == before;
}

}  // namespace engine
