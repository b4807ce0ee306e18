// A solid piece of a level (box, plank, wedge). The physics engine does most of its work;
// the block adds a kick given once at start, a fall in a direction of its own (a force every
// physics step, shown by a scrolling texture on a material all such blocks share), the
// start-of-level freeze, and buoyancy by material in water.
//
// Water: a block may be in several overlapping water areas; it counts them, takes the
// water's drags and gravity on entering the first and gets back what it had on leaving the
// last. On a block with a gravity of its own the water scales that gravity instead of
// switching the engine's on (which would add a second pull).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody2D;
class SpriteRenderer;
class Material;
}  // namespace engine

namespace kegloop {

/// A label per block in the scene; nothing depends on it.
enum class BlockType { Default = 0, BrownWood = 1, Yellow = 2, Orange = 3, BlueBery = 4, Green = 5, Lavender = 6, Red = 7,
                       Grass = 8, Brown = 9, Wood = 10 };
/// Decides the reaction to water.
enum class BlockMaterial { Metal = 0, Plastic = 1, Wood = 2 };

class Block : public engine::Component {
    ENGINE_COMPONENT(Block)
public:
    enum class GravityType { Up = 0, Down = 1, Left = 2, Right = 3 };

    static constexpr float kGravity = 9.81f;   ///< units/s², in the block's own direction

    /// Linear drag, angular drag and gravity scale a material takes in water.
    struct WaterReaction {
        float drag, angularDrag, gravityScale;
    };
    static WaterReaction WaterReactionOf(BlockMaterial m);
    /// The acceleration of a direction (Down as well, though Down uses the engine's gravity).
    static engine::Vec3 GravityOf(GravityType g);

    BlockType type = BlockType::Default;
    bool isCutable = true;
    bool canMakeSound = false;
    GravityType gravityType = GravityType::Down;
    bool isEffectByCustomGravity = false;
    engine::Ref<engine::RigidBody2D> rb2d;
    engine::Ref<engine::Node> _transform;
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Vec3 newGravity;
    BlockMaterial material = BlockMaterial::Plastic;
    engine::Vec3 initVelocity;
    float initAngularVelocity = 0;      ///< degrees per second, only with a non-zero initVelocity
    engine::Vec2 scrollVel;
    float scrollSpeed = 0.1f;           ///< texture units per second
    std::shared_ptr<engine::Material> flyMat;   ///< the direction texture's material (shared)

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void SetRigidbody(engine::RigidBody2D* rb);
    engine::RigidBody2D* GetRigidbody() const;
    /// Makes the body simulated again.
    void Wake();
    /// Deactivates the block 0.1 s of game time later.
    void Destroy();
    /// Deactivates the block `delay` seconds of game time later.
    void DelayDeactive(float delay);
    void Deactive();
    void Active();
    /// Entering (or leaving) a water area.
    void Watered();
    void ExitWater();

    /// Water areas the block is in now.
    int waterCount() const { return waterCount_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Routine DelayDestroy(float delay);
    engine::Routine WaitForClock();

    int waterCount_ = 0;
    WaterReaction dry_{0, 0.05f, 1};    // what the body had before the first water area
    float customGravityScale_ = 1;      // the water's scale of a gravity of its own
};

}  // namespace kegloop
