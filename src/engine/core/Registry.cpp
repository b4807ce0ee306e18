/*
 * Keeps one factory per type name in a process-wide table: Add fills it, and Create looks a name
 * up and runs its factory, so each call builds a separate component owned by the caller.
 */
#include "engine/core/Registry.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

void ComponentRegistry::Add(std::string name, Factory factory) {
    auto it = factories_.find(name);
    // emplace would leave an existing key untouched, so a replacement has to be assigned here.
    if (it != factories_.end()) {
        it->second = std::move(factory);
        return;
    }
    factories_.emplace(std::move(name), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = factories_.find(std::string(name));
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) const { return factories_.count(std::string(name)) > 0; }

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(factories_.size());
    for (auto& [n, f] : factories_) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
