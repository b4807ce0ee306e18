// Internal to the loader: the state of one load (a file and the prefabs it pulls in).
// A scope is one file's tree: its root, its ids and the references waiting to be resolved
// once the whole tree exists (a reference may point forward).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ReadValue.h"
#include "engine/core/Fields.h"

namespace engine {

struct PendingRef {
    RefBase* ref = nullptr;
    Object* (*pick)(Node&) = nullptr;
    const char* typeName = "";
    Node* owner = nullptr;  // the node of the component that holds the field
    Json value;
    std::string pointer;
};

struct Scope {
    std::string file;  // shown name
    Node* root = nullptr;
    std::unordered_map<std::string, Node*> ids;
    std::vector<PendingRef> pending;
};

struct LoadState {
    LoadState(ContentLoader& l, Scene& s) : loader(l), scene(s) {}
    ContentLoader& loader;
    Scene& scene;
    std::vector<std::unique_ptr<Scope>> scopes;  // innermost last
    std::vector<std::string> prefabStack;        // files being instantiated, for cycles
    std::vector<std::unique_ptr<Json>> generated;  // builder output lives as long as the load
    const Json* levelRoot = nullptr;             // the root of a level file ("solution" allowed)
    size_t ignoredProblems = 0;                  // those of level files skipped inside this load
    size_t nodes = 0;                            // built so far
    size_t nodeBudget = 0;                       // at most
    bool overBudget = false;                     // reported; nothing more is built
    size_t polygonPoints = 0;                    // outline points of the polygon colliders read
    struct PhysicsPart {
        ObjectId id;                             // a body or collider read
        std::string file, pointer;               // where its entry is
    };
    std::vector<PhysicsPart> physicsParts;

    void Problem(const Scope& scope, std::string pointer, std::string message) {
        loader.problems_.push_back({scope.file, std::move(pointer), std::move(message)});
    }
    /// Drops waiting references whose field is being written again (an override).
    void Supersede(const RefBase* ref) {
        for (auto& s : scopes) {
            auto& p = s->pending;
            for (size_t i = 0; i < p.size();)
                if (p[i].ref == ref) p.erase(p.begin() + long(i));
                else ++i;
        }
    }
};

/// Reads a component's fields from its JSON object through the `Fields` visitor, reporting
/// wrong types and unknown keys. References are queued on the scope, asset paths checked.
/// `overriding`: the component already had values (a prefab instance changes them), so
/// references queued for the fields written again are dropped.
void ReadComponentFields(LoadState& state, Scope& scope, Component& component, const Json& object,
                         const std::string& pointer, bool overriding);

}  // namespace engine
