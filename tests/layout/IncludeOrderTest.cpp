// The layers and the game's folder order, read from the #include lines. The order is the
// numbered list in README.md's layout paragraph (lowest first; folders named on one line
// form one step and may include each other):
//   - nothing under src/engine includes a game header;
//   - game code and its tests reach SDL, Box2D, SQLite and curl only through the engine;
//   - a game folder includes only folders of its own step or below.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = KEGLOOP_SOURCE_DIR;

// Declared folder (relative to src/) -> its step in the order.
std::map<std::string, int> DeclaredOrder() {
    std::map<std::string, int> order;
    std::ifstream in(kRoot / "README.md");
    std::string line;
    bool inList = false;
    const std::regex item(R"(^(\d+)\. (.*)$)");
    const std::regex name("`([^`]+)`");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, item)) {
            if (inList && line.empty()) break;  // the list ends at the first blank line after it
            continue;
        }
        inList = true;
        int step = std::stoi(m[1].str());
        std::string names = m[2].str();
        names = names.substr(0, names.find(':'));
        for (std::sregex_iterator it(names.begin(), names.end(), name), end; it != end; ++it) order[(*it)[1].str()] = step;
    }
    return order;
}

// The declared folder holding `rel` (a path under src/), the longest that matches; empty when none.
std::string FolderOf(const std::string& rel, const std::map<std::string, int>& order) {
    std::string best;
    for (const auto& [folder, step] : order)
        if ((rel == folder || rel.rfind(folder + "/", 0) == 0) && folder.size() > best.size()) best = folder;
    return best;
}

struct Include {
    std::string file;  // under the repository
    int line = 0;
    std::string target;
    bool angled = false;
};

std::vector<Include> IncludesUnder(const std::string& dir) {
    std::vector<Include> out;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::ifstream in(p);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            std::smatch m;
            if (std::regex_search(line, m, include))
                out.push_back({fs::relative(p, kRoot).generic_string(), n, m[2].str(), m[1].str() == "<"});
        }
    }
    return out;
}

bool IsProjectHeader(const std::string& target) { return fs::exists(kRoot / "src" / target); }

bool IsWrappedLibrary(const std::string& target) {
    static const std::regex lib(R"(^(SDL2?/|SDL[_.]|box2d/|sqlite3\.h$|curl/))");
    return std::regex_search(target, lib);
}

std::string Where(const Include& i) { return i.file + ":" + std::to_string(i.line) + ": #include " + i.target; }

TEST(IncludeOrder, ReadmeDeclaresTheGameFolders) {
    auto order = DeclaredOrder();
    ASSERT_GE(order.size(), 5u) << "README.md's layout paragraph should list the game's folders as \"1. `folder`\"";
    // Every folder of game code is in the list.
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), kRoot / "src").generic_string();
        if (rel.rfind("engine/", 0) == 0) continue;
        EXPECT_FALSE(FolderOf(rel, order).empty())
            << "src/" << rel << " is in no folder of README.md's order; add its folder to the list there";
    }
}

TEST(IncludeOrder, EngineIncludesNoGameHeader) {
    for (const Include& i : IncludesUnder("src/engine"))
        if (!i.angled && i.target.rfind("engine/", 0) != 0 && IsProjectHeader(i.target))
            ADD_FAILURE() << Where(i) << ": the engine includes no game header (declare what it needs in the engine "
                          << "and let the game register it)";
}

TEST(IncludeOrder, GameReachesTheLibrariesOnlyThroughTheEngine) {
    std::vector<Include> game = IncludesUnder("src");
    std::vector<Include> tests = IncludesUnder("tests");
    game.insert(game.end(), tests.begin(), tests.end());
    for (const Include& i : game) {
        if (i.file.rfind("src/engine/", 0) == 0 || i.file.rfind("tests/engine/", 0) == 0) continue;
        if (IsWrappedLibrary(i.target))
            ADD_FAILURE() << Where(i) << ": game code reaches SDL, Box2D, SQLite and curl through the engine";
    }
}

TEST(IncludeOrder, GameFoldersIncludeOnlyTheirStepOrBelow) {
    auto order = DeclaredOrder();
    for (const Include& i : IncludesUnder("src")) {
        if (i.file.rfind("src/engine/", 0) == 0 || i.angled || i.target.rfind("engine/", 0) == 0) continue;
        if (!IsProjectHeader(i.target)) continue;
        std::string from = FolderOf(i.file.substr(4), order), to = FolderOf(i.target, order);
        if (from.empty() || to.empty()) continue;  // reported by ReadmeDeclaresTheGameFolders
        if (order[to] > order[from])
            ADD_FAILURE() << Where(i) << ": " << from << " (step " << order[from] << ") includes " << to << " (step "
                          << order[to] << "); declare a small interface in " << from
                          << " that " << to << " implements and registers at start-up";
    }
}

}  // namespace
