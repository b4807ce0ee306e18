// Level behaviour for the fixture levels under tests/fixtures/spine, without physics: a ball
// that falls away, pins that knock themselves, pins that a tap knocks.
#pragma once

#include "app/GameComponents.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"

namespace kegloop::test {

// Each pin is one Check() call on the map being played, the way a knocked pin reports itself.
// Without a generator or a selected map it does nothing.
inline void KnockPins(int count) {
    if (LevelGenerator::Instance && LevelGenerator::Instance->selectedLevelMap)
        for (int i = 0; i < count; ++i) LevelGenerator::Instance->selectedLevelMap->Check();
}

class Faller : public engine::Component {
    ENGINE_COMPONENT(Faller)
public:
    // The speed is constant, with no gravity: 30 units a second, or half a unit in a frame of 1/60
    // s.
    void Update() override { node().Translate({0, -30 * engine::Time::deltaTime(), 0}); }
};

class AutoKnock : public engine::Component {
    ENGINE_COMPONENT(AutoKnock)
public:
    // Seconds of game time from the first Update(). Fields() lets a level file set its own value.
    float delay = 1;
    void Fields(engine::FieldVisitor& v) override { v("delay", delay); }
    void Update() override {
        // Once done_ is set the time is no longer added up, so the pins fall a single time.
        if (done_ || (elapsed_ += engine::Time::deltaTime()) < delay) return;
        done_ = true;
        // Each child of the node stands for one pin.
        KnockPins(node().ChildCount());
    }
private:
    float elapsed_ = 0;
    bool done_ = false;
};

class TapKnock : public engine::Component {
    ENGINE_COMPONENT(TapKnock)
public:
    void Update() override {
        // The first tap anywhere counts, and later ones are ignored.
        if (!engine::Input::PointerDown() || done_) return;
        done_ = true;
        KnockPins(node().ChildCount());
    }
private:
    bool done_ = false;
};

inline std::string SpineContent() { return std::string(KEGLOOP_FIXTURES) + "/spine"; }

// Has to run before a scene or level that uses these types is loaded.
inline void RegisterAll() {
    auto& r = engine::ComponentRegistry::Global();
    engine::RegisterEngineComponents(r);
    RegisterGameComponents(r);
    r.Add<Faller>();
    r.Add<AutoKnock>();
    r.Add<TapKnock>();
}

}  // namespace kegloop::test
