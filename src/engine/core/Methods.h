// Calls by name: animation events and scene-bound button actions name a method, and a small
// per-class table maps that name to a member function. Nothing else is looked up by string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Component;

/// The optional argument of a call by name (animation events may carry one).
using MethodArg = std::variant<std::monostate, int, float, std::string>;

class MethodTable {
public:
    using Fn = std::function<void(Component&, const MethodArg&)>;
    struct Entry {
        std::string name;
        Fn fn;
    };

    /// A table that falls back to `base` (the parent class's table), used as
    ///     static const MethodTable t = MethodTable(Base::Methods()).Add("Fire", &Gun::Fire);
    explicit MethodTable(const MethodTable* base = nullptr) : base_(base) {}
    template <typename T> MethodTable& Add(std::string name, void (T::*m)()) {
        entries_.push_back({std::move(name), [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); }});
        return *this;
    }
    template <typename T> MethodTable& Add(std::string name, void (T::*m)(int)) {
        entries_.push_back({std::move(name), [m](Component& c, const MethodArg& a) {
                                (static_cast<T&>(c).*m)(AsInt(a));
                            }});
        return *this;
    }
    template <typename T> MethodTable& Add(std::string name, void (T::*m)(float)) {
        entries_.push_back({std::move(name), [m](Component& c, const MethodArg& a) {
                                (static_cast<T&>(c).*m)(AsFloat(a));
                            }});
        return *this;
    }
    template <typename T> MethodTable& Add(std::string name, void (T::*m)(const std::string&)) {
        entries_.push_back({std::move(name), [m](Component& c, const MethodArg& a) {
                                const std::string* s = std::get_if<std::string>(&a);
                                (static_cast<T&>(c).*m)(s ? *s : std::string());
                            }});
        return *this;
    }

    /// The entry for `name` here or in a base table, or null.
    const Entry* Find(std::string_view name) const {
        for (const MethodTable* t = this; t; t = t->base_)
            for (const Entry& e : t->entries_)
                if (e.name == name) return &e;
        return nullptr;
    }

    static int AsInt(const MethodArg& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* f = std::get_if<float>(&a)) return int(*f);
        return 0;
    }
    static float AsFloat(const MethodArg& a) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return float(*i);
        return 0.0f;
    }

private:
    const MethodTable* base_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace engine
