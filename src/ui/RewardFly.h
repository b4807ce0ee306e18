// The reward flight: coin sprites pop up around where coins were earned and fly along a
// curve to a coin label, each one adding 1 to the count shown there as it lands. Every
// step runs on real time, so a paused or slowed game still sees its coins arrive. The
// flight is only a picture: callers credit the coins themselves.
//
// Content contract: child 0 of the node is the holder of the sprites (a rect spanning
// the canvas), child 1 the inactive template of one sprite. The pool only grows.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Label;
}

namespace kegloop {

class RewardFly : public engine::Component {
    ENGINE_COMPONENT(RewardFly)
public:
    static RewardFly* Instance;

    std::vector<engine::Ref<engine::Node>> targets;  // destinations by index

    bool isActive = false;  // a flight is being generated

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Flies `amount` coins from `from` to `to` after `delay` real seconds; `quick` spawns
    /// them over 0.3 s, else over 0.9 s. Ignored while a flight is still being generated.
    void SetUp(int amount, engine::Node* from, engine::Node* to, bool quick, float delay);
    void SetUp(int amount, engine::Node* from, bool quick, int target, float delay);
    /// Hides every pooled sprite.
    void Clean();

    size_t PoolSize() const { return pool_.size(); }
    /// Sprites still on their way.
    int Flying() const { return flying_; }

private:
    void FindPool();
    engine::Routine Generate(int amount, engine::Node* from, engine::Node* to, bool quick, float delay);
    engine::Routine PopUp(engine::Node* sprite, engine::Vec2 start, engine::Node* to);
    /// `n`'s centre in the holder's own coordinates.
    engine::Vec2 InHolder(engine::Node& n);
    /// One coin has landed on `to`: the count shown there goes up by one.
    void Arrived(engine::Node* to);

    engine::Node* holder_ = nullptr;
    engine::Node* prefab_ = nullptr;
    std::vector<engine::Node*> pool_;
    int flying_ = 0;
};

}  // namespace kegloop
