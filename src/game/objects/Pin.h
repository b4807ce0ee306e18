// A bowling pin. It decides for itself when it is down: it leans past 45°, moves faster
// than 10 units per second, or is hit hard enough by a ball or another pin. The first knock
// pushes it off at random, swaps in the fallen collision shape and reports to the level map
// being played; later pushes (blasts) move it but never count again.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/objects/ILevelMap.h"

namespace engine {
class RigidBody2D;
class BoxCollider2D;
class PolygonCollider2D;
class MeshRenderer;
}  // namespace engine

namespace kegloop {

class Pin : public engine::Component {
    ENGINE_COMPONENT(Pin)
public:
    // Thresholds, all compared strictly.
    static constexpr float kMaxLean = 45.0f;          ///< degrees
    static constexpr float kMaxSpeed = 10.0f;         ///< units per second
    static constexpr float kBallImpact = 50.0f;       ///< energy of a ball hit that knocks
    static constexpr float kPinImpact = 100.0f;       ///< energy of a pin hit that knocks

    bool isDead = false;
    engine::Ref<engine::RigidBody2D> rb;
    engine::Ref<engine::MeshRenderer> mesh;
    engine::Ref<engine::BoxCollider2D> bc;       ///< standing shape
    engine::Ref<engine::PolygonCollider2D> pc;   ///< fallen shape
    engine::Ref<ILevelMap> levelMap;             ///< what a knock reports to: handed by the map that cloned it, else found at Start

    void Fields(engine::FieldVisitor& v) override;

    /// Skin `rd` of the skin registry's pin materials; -1 is the player's current pin.
    void ChangeSkin(int rd);
    /// Knocks the pin with an impulse (x, y; z ignored) at a random point within 1 unit of
    /// its body. Counts towards the level only the first time.
    void Explode(engine::Vec3 force);

    /// True when a pin at `rotation` degrees (unwrapped) moving at `speed` is down.
    static bool LeansOrSpeeds(float rotation, float speed);
    /// True when a hit of `energy` by a collider tagged `otherTag` knocks a pin.
    static bool ImpactKnocks(float energy, std::string_view otherTag);

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace kegloop
