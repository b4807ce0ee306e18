// Loads content files (JSON with comments) into node trees.
//
// A file holds one node: name, tag, layer, active, position, rotation, scale, id,
// components ({"type": "RigidBody2D", field: value...}), children; or a prefab instance
// ({"prefab": "prefabs/crate.json", ...overrides}); or a builder ({"builder": "Polygon", ...})
// that expands into ordinary nodes. References are paths from the file's root node
// ("Holder/Child"), paths relative to the node holding the field ("../Segment 2"), or
// {"id": "..."}. Asset paths are relative to content/. The format is described in
// content/README.md.
//
// A file either loads whole or not at all: it is built in the scene's inactive staging
// holder, references are resolved, and only a file without problems is attached (so no
// Awake runs on half-built content). Every problem names the file, the JSON pointer and
// what was expected.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/content/ContentProblem.h"
#include "engine/content/ContentRules.h"
#include "engine/content/JsonFile.h"
#include "engine/content/LevelFiles.h"
#include "engine/core/Registry.h"

namespace engine {

class Node;
class Scene;
struct LoadState;

/// The content folder: $KEGLOOP_CONTENT_DIR when set, else the one of the source tree.
std::string DefaultContentDir();

class ContentLoader;

/// What a builder gets: the node's JSON and where it is, a way to report problems.
class BuildContext {
public:
    BuildContext(ContentLoader& loader, std::string file) : loader_(loader), file_(std::move(file)) {}
    void Problem(std::string pointer, std::string message);
    ContentLoader& loader() const { return loader_; }
    const std::string& file() const { return file_; }
    /// Problems reported through this context.
    int problems() const { return problems_; }

private:
    ContentLoader& loader_;
    std::string file_;
    int problems_ = 0;
};

class ContentLoader {
public:
    using Builder = LevelBuilder;
    using LevelCheck = engine::LevelCheck;

    /// `contentDir` is the content/ folder; component types come from `registry`; the
    /// game's builders, level checks and mode folders are copied from `rules`.
    explicit ContentLoader(std::string contentDir = DefaultContentDir(),
                           const ComponentRegistry& registry = ComponentRegistry::Global(),
                           const ContentRules& rules = ContentRules::Global());
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    /// Loads the node file at `path` (under content/) under `parent` (null: top level).
    /// Returns its root, or null when the file has problems (nothing is attached then).
    Node* Load(Scene& scene, std::string_view path, Node* parent = nullptr);
    /// The same from text; `shownName` names the file in problems (tests, the fuzzer).
    Node* LoadText(Scene& scene, std::string_view text, const std::string& shownName, Node* parent = nullptr);

    /// Loads a level template, inactive, under `parent`; its solution goes to `solution`.
    /// A broken level logs one error line and returns null.
    Node* LoadLevel(Scene& scene, const LevelFile& level, Node* parent, LevelSolution* solution = nullptr);
    /// Loads content/scenes/main.json at the top level; on failure logs why and returns
    /// null (start-up then stops with exit code 2).
    Node* LoadMainScene(Scene& scene);

    /// Every problem met so far (load calls add to it).
    const ContentProblems& Problems() const { return problems_; }
    void ClearProblems() { problems_.clear(); }

    void AddBuilder(std::string name, Builder builder);
    bool HasBuilder(std::string_view name) const;
    void AddLevelCheck(LevelCheck check) { levelChecks_.push_back(std::move(check)); }
    /// The level mode folders this loader knows (from its rules), in mode order.
    const std::vector<std::string>& levelModes() const { return levelModes_; }
    /// The levels `mode` plays (from its rules); 0: no limit.
    int LevelCount(std::string_view mode) const { return engine::LevelCount(levelModes_, levelCounts_, mode); }
    /// When off, `"levels"` holders stay empty (check-content checks level files one by one).
    void SetExpandLevelFolders(bool on) { expandLevels_ = on; }

    const std::string& contentDir() const { return contentDir_; }
    const ComponentRegistry& registry() const { return registry_; }
    /// The name a file under content/ is shown with: "content/levels/normal/001.json".
    std::string ShownName(std::string_view path) const;
    /// True when `path` names an existing file under content/ (no absolute paths, no "..").
    bool CheckAssetPath(const std::string& path, std::string& why) const;

    /// Loads a file (a file system path) to check it, then destroys what it built; true
    /// when it has no problems. Level files also go through the level checks.
    bool CheckFile(Scene& scene, const std::string& path, const std::string& shownName, bool isLevel);

    /// Parses a file under content/ once per loader (prefabs are read many times).
    const Json* ReadCached(const std::string& path, ContentProblem& problem);

private:
    friend struct LoadState;
    friend class NodeReader;
    friend class BuildContext;
    Node* Finish(LoadState& state, Node* root, size_t problemsBefore, Node* parent, bool inactive);
    Node* LoadParsed(Scene& scene, const Json& json, const std::string& shownName, Node* parent, bool isLevel,
                     LevelSolution* solution);

    std::string contentDir_;
    const ComponentRegistry& registry_;
    ContentProblems problems_;
    std::unordered_map<std::string, Builder> builders_;
    std::vector<LevelCheck> levelChecks_;
    std::vector<std::string> levelModes_;
    std::vector<int> levelCounts_;
    std::unordered_map<std::string, Json> cache_;
    std::unordered_map<std::string, ContentProblem> cacheFailures_;
    mutable std::unordered_map<std::string, bool> assetExists_;
    bool expandLevels_ = true;
};

}  // namespace engine
