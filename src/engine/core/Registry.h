// Component types by name, for the content loader: "RigidBody2D" -> a new RigidBody2D.
// Each module lists its types once in a Register...Components function that start-up
// calls (no static-initialiser tricks: static libraries would drop them).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    /// The registry start-up fills and the loader reads.
    static ComponentRegistry& Global();

    template <typename T> void Add() {
        Add(T::StaticTypeName(), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    /// Registers `name`; registering the same name again replaces the factory.
    void Add(std::string name, Factory factory);
    /// A new component of that type, or null when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;
    /// Every registered name, sorted (for messages that list what exists).
    std::vector<std::string> Names() const;

private:
    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace engine
