// A bowling ball of a level. It wears the shop's ball skin, knocks and shakes on hard
// hits, may float in a bubble that a tap pops, and dies once: below local y -20 (silently,
// it keeps falling) or destroyed by a hazard (with a burst, 0.1 s later). Each death is
// reported once to the level map being played.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/objects/ILevelMap.h"

namespace engine {
class RigidBody2D;
class CircleCollider2D;
class Collider2D;
class MeshRenderer;
class Animator;
class Camera;
}  // namespace engine

namespace kegloop {

class BowlingBall : public engine::Component {
    ENGINE_COMPONENT(BowlingBall)
public:
    static constexpr float kFallLine = -20.0f;        ///< local y below which the ball is lost
    static constexpr float kLoudImpact = 800.0f;      ///< impact energy that sounds and shakes
    static constexpr float kTapRadius = 0.2f;         ///< world units around a tap

    engine::Ref<engine::RigidBody2D> rb;
    engine::Ref<engine::CircleCollider2D> cc;     ///< the first circle collider: the ball itself
    engine::Ref<engine::Node> _transform;
    bool isDead = false;
    std::vector<engine::AudioClipRef> impactSFXs;
    std::vector<engine::AudioClipRef> destroySFXs;
    engine::Ref<engine::Node> mask;               ///< shading overlay: follows, never turns
    engine::Vec3 offsetPos;
    engine::Vec3 defaultAngle{38.378f, 0, 0};     ///< the overlay's world Euler angles
    engine::Ref<engine::MeshRenderer> mesh;
    std::vector<engine::Color> mainColors;        ///< burst colour per ball skin
    engine::Ref<engine::Node> bubble;
    engine::Ref<engine::Animator> bubbleAni;      ///< has the trigger "Pop"
    engine::Ref<engine::CircleCollider2D> bubbleCol;
    engine::AudioClipRef bubblePopSFX;
    engine::Ref<engine::Node> handTut;            ///< may be absent
    bool isBubbling = false;
    engine::Ref<engine::Camera> cam;
    engine::Ref<ILevelMap> levelMap;              ///< what its death reports to: handed by the map that cloned it, else found at Start
    std::array<engine::Collider2D*, 10> hits{};   ///< scratch of the tap test

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    /// The shop's current ball skin.
    void ChangeSkin();
    /// Traps the ball in a bubble: slower, rising. Nothing when already bubbling.
    void Bubble();
    /// Frees the ball from its bubble. Nothing when not bubbling.
    void Pop();
    /// Destroys the ball with effects; reported 0.1 s later. Nothing when already dead.
    void Destroy();

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Routine DoDestroy();
    void PlaceMask();
    void TapTest();
    void ReportDeath();
};

}  // namespace kegloop
