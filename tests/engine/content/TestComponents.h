// Core-only components for the loader tests: one of each kind of field.
#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentRules.h"
#include "engine/core/Fields.h"
#include "engine/core/Registry.h"

namespace contenttest {

using namespace engine;

// An asset reference with a kind of its own, which lets the tests have an asset field without any
// real asset type.
class TestArt : public AssetRefBase {
public:
    const char* Kind() const override { return "art"; }
};

class Weight : public Component {
    ENGINE_COMPONENT(Weight)
public:
    float kg = 1;
    void Fields(FieldVisitor& v) override { v("kg", kg); }
};

// A plain struct and not a component, so its Fields is not virtual. It is visited as an element of
// Probe's path list.
struct Waypoint {
    Vec2 at;
    float wait = 0;
    void Fields(FieldVisitor& v) {
        v("at", at);
        v("wait", wait);
    }
};

// References come in two forms, to a node and to a component, and lists in three: references,
// structs and plain numbers.
class Probe : public Component {
    ENGINE_COMPONENT(Probe)
public:
    int count = 0;
    bool flag = false;
    std::string label;
    Vec2 offset;
    Vec3 point;
    Color tint;
    TestArt art;
    Ref<Node> target;
    Ref<Weight> body;
    std::vector<Ref<Node>> list;
    std::vector<Waypoint> path;
    std::vector<float> weights;
    void Fields(FieldVisitor& v) override {
        v("count", count);
        v("flag", flag);
        v("label", label);
        v("offset", offset);
        v("point", point);
        v("tint", tint);
        v("art", art);
        v("target", target);
        v("body", body);
        v("list", list);
        v("path", path);
        v("weights", weights);
    }
};

// One registry shared by all callers, built on first use; PhysicsRegistry is a separate object.
inline ComponentRegistry& TestRegistry() {
    static ComponentRegistry r = [] {
        ComponentRegistry reg;
        reg.Add<Probe>();
        reg.Add<Weight>();
        return reg;
    }();
    return r;
}

/// The fixture's level mode folders (a game names its own).
inline const ContentRules& TestRules() {
    // The order matters: levelCounts is matched to these modes by position.
    static const ContentRules r{.levelModes = {"normal", "challenge", "time", "limit"}};
    return r;
}

// KEGLOOP_FIXTURES comes from the build. Wrapping it in std::string makes the + join text.
inline std::string FixtureContent() { return std::string(KEGLOOP_FIXTURES) + "/content"; }

}  // namespace contenttest
