/*
 * Start wires up the ball, its overlay and its bubble; Update then places the overlay, checks for
 * a fall and, while bubbling, looks for a tap. isBubbling lets Bubble and Pop act only on a change
 * of state, and isDead is shared by both ways to die so that one death gives one report. A fall
 * reports at once and leaves the node active, whereas Destroy waits, bursts, reports and then
 * deactivates it.
 */
#include "game/objects/BowlingBall.h"

#include "audio/PlaySFX.h"
#include "economy/Skins.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/effects/CameraShake.h"
#include "game/effects/PlayEffect.h"
#include "game/objects/ImpactEnergy.h"
#include "game/types/LevelPlane.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

using engine::Vec2;
using engine::Vec3;

void BowlingBall::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("rb", rb);
    v("cc", cc);
    v("_transform", _transform);
    v("isDead", isDead);
    v("impactSFXs", impactSFXs);
    v("destroySFXs", destroySFXs);
    v("mask", mask);
    v("offsetPos", offsetPos);
    v("defaultAngle", defaultAngle);
    v("mesh", mesh);
    v("mainColors", mainColors);
    v("bubble", bubble);
    v("bubbleAni", bubbleAni);
    v("bubbleCol", bubbleCol);
    v("bubblePopSFX", bubblePopSFX);
    v("handTut", handTut);
    v("isBubbling", isBubbling);
}

const engine::MethodTable* BowlingBall::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Bubble", &BowlingBall::Bubble)
                                                 .Add("Pop", &BowlingBall::Pop)
                                                 .Add("Destroy", &BowlingBall::Destroy)
                                                 .Add("ChangeSkin", &BowlingBall::ChangeSkin);
    return &table;
}

void BowlingBall::Start() {
    rb = GetComponent<engine::RigidBody2D>();
    cc = GetComponent<engine::CircleCollider2D>();
    // A reference to "this node" picks its first circle; the bubble is the second one.
    if (!bubbleCol || bubbleCol.Get() == cc.Get()) {
        // Relies on component order: the ball's circle first, the bubble's second. With a single
        // circle bubbleCol becomes null, and the later uses test for that.
        std::vector<engine::CircleCollider2D*> circles;
        node().GetComponents(circles);
        bubbleCol = circles.size() > 1 ? circles[1] : nullptr;
    }
    _transform = &node();
    if (!rb) engine::Log::Error("BowlingBall: '", node().Path(), "' has no RigidBody2D");
    if (!levelMap) levelMap = SelectedLevelMap();
    if (!levelMap) engine::Log::Info("BowlingBall: '", node().Path(), "' has no level map; its death counts nowhere");
    // A ball that starts in its bubble shows the tap hint as a bubbling does.
    if (handTut) handTut->SetActive(isBubbling && !PrefInfo::Get(PrefKey::HandPopTut));
    // The turn is cleared before the offset is measured, because an overlay parented to the ball
    // would have its world position swung round by it.
    node().SetLocalRotation(0);
    // Kept as ball minus overlay, hence the subtraction in PlaceMask: ball (2, 3) and overlay (2,
    // 2.5) give (0, 0.5), so a ball at (5, 1) puts the overlay at (5, 0.5).
    if (mask) offsetPos = node().position() - mask->position();
    cam = engine::Camera::main();
    if (bubbleCol) bubbleCol->SetEnabled(false);
    // A level may place a ball in its bubble from the start (its body's gravity set there).
    if (isBubbling) {
        // Bubble() cannot do this, as it returns at once while isBubbling is set; the velocity is
        // left alone here too.
        if (bubbleAni) bubbleAni->node().SetActive(true);
        if (bubble) bubble->SetActive(true);
        if (bubbleCol) bubbleCol->SetEnabled(true);
    }
    ChangeSkin();
}

void BowlingBall::PlaceMask() {
    if (!mask) return;
    mask->SetPosition(node().position() - offsetPos);
    // The overlay keeps one world orientation; in the plane only z turns it.
    Vec3 e = mask->localEulerAngles();
    mask->SetLocalEulerAngles({defaultAngle.x, defaultAngle.y, e.z});
    mask->SetRotation(defaultAngle.z);
}

void BowlingBall::Update() {
    // Comes before the death check, so the overlay keeps following a ball that has fallen past the
    // line.
    PlaceMask();
    if (isDead) return;
    if (node().localPosition().y < kFallLine) {
        // Marked dead before reporting, so a Destroy call made in response to the report does
        // nothing.
        isDead = true;
        ReportDeath();
        return;
    }
    if (isBubbling) TapTest();
}

void BowlingBall::TapTest() {
    if (!engine::Input::PointerDown()) return;
    // A press on a button or panel belongs to the UI, as it does for the swipe.
    if (scene().System<engine::UISystem>().PointerOverUI()) return;
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    Vec2 screen = engine::Input::PointerPosition();
    Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, kScreenDepth});
    int n = engine::Physics2D::OverlapCircle(world.xy(), kTapRadius, engine::Physics2D::kAllLayers, hits);
    for (int i = 0; i < n; ++i) {
        // Compares nodes, not colliders, so either of the ball's circles counts as a hit.
        // Returning after the first match matters when both lie under the tap.
        if (hits[size_t(i)] && &hits[size_t(i)]->node() == &node()) {
            Pop();
            return;
        }
    }
}

// Things without a rigid body make no knock. A pin sounds at any energy, other bodies only above
// kLoudImpact.
void BowlingBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.rigidbody || !rb) return;
    float energy = ImpactEnergy(rb->mass(), collision.relativeVelocity);
    bool pin = collision.collider && collision.collider->node().CompareTag("Pin");
    if (!(energy > kLoudImpact || pin)) return;
    PlayRandomSFX(impactSFXs, 0.8f);
    ShakeCamera(0.09f, 0.05f);
    Vec2 p = collision.contactCount > 0 ? collision.GetContact(0).point : node().position().xy();
    PlayEffect(EffectType::Impact, Vec3(p, 0));
}

void BowlingBall::ChangeSkin() { WearSkin(node(), mesh, BallSkinMaterial(CurrentBallSkin())); }

void BowlingBall::Bubble() {
    if (isBubbling) return;
    isBubbling = true;
    if (bubbleAni) bubbleAni->node().SetActive(true);
    if (bubble) bubble->SetActive(true);
    if (bubbleCol) bubbleCol->SetEnabled(true);
    if (rb) {
        Vec2 v = rb->velocity();
        // Sideways speed is halved and vertical speed cut to 0.4 of itself: (4, -5) becomes (2,
        // -2). The negative gravity scale then turns a fall into a rise.
        rb->SetVelocity({v.x * 0.5f, v.y / 2.5f});
        rb->SetGravityScale(-0.9f);
    }
    if (handTut && !PrefInfo::Get(PrefKey::HandPopTut)) handTut->SetActive(true);
}

void BowlingBall::Pop() {
    if (!isBubbling) return;
    PlayEffect(EffectType::Impact, rb ? Vec3(rb->position(), 0) : node().position());
    isBubbling = false;
    // A fixed scale: the one in force before Bubble is not saved, so a ball comes out of its
    // bubble with 3 whatever it had.
    if (rb) rb->SetGravityScale(3);
    PlaySFX(bubblePopSFX, 1);
    if (bubbleAni) bubbleAni->SetTrigger("Pop");  // the animation hides the bubble
    if (bubbleCol) bubbleCol->SetEnabled(false);
    if (handTut) {
        // The hint counts as learned only when popped on a ball that has one, so balls without a
        // hint do not use it up.
        PrefInfo::Set(PrefKey::HandPopTut, true);
        handTut->SetActive(false);
    }
}

void BowlingBall::Destroy() {
    if (isDead) return;
    StartCoroutine(DoDestroy());
}

engine::Routine BowlingBall::DoDestroy() {
    // Set ahead of the wait, so neither a second Destroy nor a fall past the line during the 0.1 s
    // can report another death.
    isDead = true;
    if (cc) cc->SetEnabled(false);  // stops colliding at once
    co_await engine::Wait::Seconds(0.1f);
    PlayRandomSFX(destroySFXs, 0.8f);
    ShakeCamera(0.09f, 0.05f);
    // Read after the wait because the body may have moved meanwhile; the burst belongs where the
    // ball is now.
    Vec3 p = rb ? Vec3(rb->position(), 0) : node().position();
    int skin = CurrentBallSkin();
    engine::Color c = engine::Color::White();
    // Guards the index: with three colours, skins 0 to 2 have their own and skin 3 bursts in white
    // with an error logged.
    if (skin >= 0 && skin < int(mainColors.size()))
        c = mainColors[size_t(skin)];
    else
        engine::Log::Error("BowlingBall: '", node().Path(), "' has no burst colour for ball skin ", skin,
                           " (mainColors needs one per skin); bursting in white");
    PlayEffect(EffectType::Impact2, p, c, engine::Random::Range(14, 25));
    PlayEffect(EffectType::Impact, p);
    ReportDeath();
    node().SetActive(false);
}

// Without a map the death goes unreported, but isDead and the effects work as usual.
void BowlingBall::ReportDeath() {
    if (ILevelMap* map = levelMap.Get()) map->CheckBallFalling(this);
}

}  // namespace kegloop
