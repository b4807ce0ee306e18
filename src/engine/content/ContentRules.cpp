/*
 * Holds what a game registers for content loading and answers questions about its level modes. The
 * three Add methods share one replace-or-append helper, so a name has at most one entry per list
 * when added through them. Names and counts of modes are parallel lists, joined by index.
 */
#include "engine/content/ContentRules.h"

#include <algorithm>

namespace engine {

namespace {
template <typename T>
void Put(std::vector<std::pair<std::string, T>>& list, std::string name, T value) {
    // A replaced entry keeps its place, so registering a check again does not change the running
    // order.
    for (auto& [n, v] : list)
        if (n == name) {
            v = std::move(value);
            return;
        }
    list.emplace_back(std::move(name), std::move(value));
}
}  // namespace

void ContentRules::AddBuilder(std::string name, LevelBuilder builder) { Put(builders, std::move(name), std::move(builder)); }
void ContentRules::AddLevelCheck(std::string name, LevelCheck check) { Put(levelChecks, std::move(name), std::move(check)); }
void ContentRules::AddAuthoringCheck(std::string name, LevelCheck check) {
    Put(authoringChecks, std::move(name), std::move(check));
}

int ContentRules::LevelCount(std::string_view mode) const { return engine::LevelCount(levelModes, levelCounts, mode); }

int LevelCount(const std::vector<std::string>& modes, const std::vector<int>& counts, std::string_view mode) {
    int m = LevelModeIndex(modes, mode);
    // An unknown mode, a count list shorter than the mode list and a negative count all give 0.
    return m >= 0 && size_t(m) < counts.size() ? std::max(counts[size_t(m)], 0) : 0;
}

int LevelModeIndex(const std::vector<std::string>& modes, std::string_view mode) {
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i] == mode) return int(i);
    return -1;
}

std::string LevelModeList(const std::vector<std::string>& modes, bool quoted) {
    std::string out;
    for (size_t i = 0; i < modes.size(); ++i) {
        // Three modes read "a, b or c", two read "a or b".
        if (i > 0) out += i + 1 == modes.size() ? " or " : ", ";
        out += quoted ? "\"" + modes[i] + "\"" : modes[i];
    }
    return out;
}

ContentRules& ContentRules::Global() {
    static ContentRules rules;
    return rules;
}

}  // namespace engine
