/*
 * Turns the given paths, or the whole content folder, into a list of target files, checks each
 * according to the folder it sits in, and prints the problems found. Node and level files are
 * really built by a ContentLoader in a scratch scene and then thrown away, while other files are
 * only parsed. The loader gathers problems over its whole life, so each file's share is copied
 * from there into one list, which also takes path and naming problems. That list is printed
 * without repeats and decides the exit code.
 */
#include "engine/content/CheckContent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>

#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Scene.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

enum class FileKind { Node, Level, JsonOnly };

struct Target {
    std::string fsPath;
    std::string shown;
    std::string rel;  // under content/, empty when outside it
    FileKind kind = FileKind::Node;
};

// Where a file sits decides what it must be: levels/<mode>/ are level templates,
// scenes/ and prefabs/ node files; the other folders hold data of their own formats
// (animations, sounds, texts, settings) that is only checked to be JSON here.
FileKind KindOf(const std::string& rel) {
    // Outside content/ the folder says nothing about the format, so the file is taken for a node
    // file.
    if (rel.empty()) return FileKind::Node;
    if (rel.rfind("levels/", 0) == 0) return FileKind::Level;
    if (rel.rfind("scenes/", 0) == 0 || rel.rfind("prefabs/", 0) == 0) return FileKind::Node;
    return FileKind::JsonOnly;
}

// Walks both canonical paths in step and returns what is left of p once base is used up. With base
// /g/content, /g/content/levels/a.json gives "levels/a.json" and /g/other/a.json gives "". An
// empty last part of base, as a trailing slash leaves, counts as used up.
std::string RelativeTo(const fs::path& base, const fs::path& p) {
    std::error_code ec;
    fs::path b = fs::weakly_canonical(base, ec), f = fs::weakly_canonical(p, ec);
    auto bi = b.begin(), fi = f.begin();
    for (; bi != b.end() && fi != f.end() && *bi == *fi; ++bi, ++fi) {}
    if (bi != b.end() && !bi->empty()) return "";
    fs::path rel;
    for (; fi != f.end(); ++fi) rel /= *fi;
    return rel.generic_string();
}

void AddFile(const fs::path& p, const std::string& contentDir, std::vector<Target>& out) {
    std::string rel = RelativeTo(contentDir, p);
    Target t{p.string(), rel.empty() ? p.string() : "content/" + rel, rel, KindOf(rel)};
    out.push_back(std::move(t));
}

void AddTree(const fs::path& dir, const std::string& contentDir, std::vector<Target>& out) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) AddFile(f, contentDir, out);
}

}  // namespace

int CheckContent(const std::vector<std::string>& paths, ComponentRegistry& registry, const std::string& dir,
                 const ContentRules& rules) {
    std::string contentDir = dir.empty() ? DefaultContentDir() : dir;
    RegisterEngineComponents(registry);
    ContentLoader loader(contentDir, registry, rules);
    loader.SetExpandLevelFolders(false);  // each level file is checked on its own
    for (const auto& [name, check] : rules.authoringChecks) loader.AddLevelCheck(check);

    std::vector<Target> targets;
    ContentProblems problems;
    if (paths.empty()) {
        AddTree(contentDir, contentDir, targets);
        // Misnamed and duplicate level files.
        for (const std::string& mode : rules.levelModes)
            FindLevelFiles(contentDir, mode, &problems, rules.LevelCount(mode));
    } else {
        for (const std::string& p : paths) {
            fs::path fp = p;
            std::error_code ec;
            // A path that exists as given wins; the content folder is tried only after that.
            if (!fs::exists(fp, ec) && fs::exists(fs::path(contentDir) / p, ec)) fp = fs::path(contentDir) / p;
            if (fs::is_directory(fp, ec)) AddTree(fp, contentDir, targets);
            else if (fs::is_regular_file(fp, ec)) AddFile(fp, contentDir, targets);
            else problems.push_back({p, "", "no such file or folder"});
        }
    }

    Scene scene;
    for (const Target& t : targets) {
        // Problems() still holds those of earlier files, so this mark is where the current file's
        // own begin.
        size_t before = loader.Problems().size();
        if (t.kind == FileKind::JsonOnly) {
            Json j;
            ContentProblem p;
            if (!ReadJsonFile(t.fsPath, t.shown, j, p)) problems.push_back(p);
            continue;
        }
        if (t.kind == FileKind::Level) {
            // levels/<mode>/<nnn>.json
            std::string rest = t.rel.substr(7);
            // For "normal/046.json" the slash is at 6 and the mode is "normal". No slash (a file
            // right under levels/) or a second one (a deeper folder) is refused, and such a file
            // is not built at all.
            size_t slash = rest.find('/');
            std::string mode = rest.substr(0, slash);
            if (slash == std::string::npos || rest.find('/', slash + 1) != std::string::npos || LevelModeIndex(rules.levelModes, mode) < 0) {
                problems.push_back({t.shown, "", "a level file belongs in content/levels/<mode>/ with mode " +
                                                     LevelModeList(rules.levelModes, false)});
                continue;
            }
            long number = std::strtol(rest.c_str() + slash + 1, nullptr, 10);  // "046.json": 46; saturates
            // The cap keeps a saturated number within int. A level past the last one is reported
            // but still checked below.
            if (std::string past = PastLastLevel(mode, int(std::min(number, 1'000'000L)), rules.LevelCount(mode));
                !past.empty())
                problems.push_back({t.shown, "", past});
        }
        loader.CheckFile(scene, t.fsPath, t.shown, t.kind == FileKind::Level);
        for (size_t i = before; i < loader.Problems().size(); ++i) problems.push_back(loader.Problems()[i]);
    }
    // A prefab's problem shows again in every file that instances it: print it once.
    std::unordered_set<std::string> seen;
    // Counts distinct lines, so a file named twice on the command line adds to the file total but
    // not to the problems.
    size_t count = 0;
    for (const ContentProblem& p : problems) {
        std::string line = p.Text();
        if (!seen.insert(line).second) continue;
        std::printf("%s\n", line.c_str());
        ++count;
    }
    std::printf("check-content: %zu files, %zu problems\n", targets.size(), count);
    std::fflush(stdout);
    return count == 0 ? 0 : 1;
}

}  // namespace engine
