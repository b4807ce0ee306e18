/*
 * Decides when a pin goes down and carries out the fall. Update watches lean and speed,
 * OnCollisionEnter2D judges hits, and both end in Explode, which sets isDead; from then on both
 * return early. Explode can also be called directly, even before Start, and still pushes a pin
 * that is already down.
 */
#include "game/objects/Pin.h"

#include <cmath>

#include "economy/Skins.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/PlayEffect.h"
#include "game/objects/ImpactEnergy.h"

namespace kegloop {

using engine::Vec2;
using engine::Vec3;

void Pin::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("isDead", isDead);
    v("rb", rb);
    v("mesh", mesh);
    v("bc", bc);
    v("pc", pc);
}

// Either condition is enough, and the sign of the lean does not matter: 45 or -45 degrees still
// stands, 46 is down. The angle is not wrapped, so a full turn of 360 counts as down too.
bool Pin::LeansOrSpeeds(float rotation, float speed) {
    return std::fabs(rotation) > kMaxLean || speed > kMaxSpeed;
}

// The tag picks the threshold: an energy of 64 (mass 2 at speed 8) knocks when it comes from a
// ball, but not from another pin, which needs more than 100.
bool Pin::ImpactKnocks(float energy, std::string_view otherTag) {
    if (otherTag == "Ball") return energy > kBallImpact;
    if (otherTag == "Pin") return energy > kPinImpact;
    return false;  // blocks, ground, bombs... only through lean or speed
}

void Pin::Start() {
    rb = GetComponent<engine::RigidBody2D>();
    pc = GetComponent<engine::PolygonCollider2D>();
    bc = GetComponent<engine::BoxCollider2D>();
    if (!rb) engine::Log::Error("Pin: '", node().Path(), "' has no RigidBody2D; it cannot fall");
    // A map handed over before Start is kept; the lookup only fills an empty reference.
    if (!levelMap) levelMap = SelectedLevelMap();
    if (!levelMap) engine::Log::Info("Pin: '", node().Path(), "' has no level map; its knock counts nowhere");
    // A pin starts on its standing shape alone; Explode makes the opposite swap.
    if (bc) bc->SetEnabled(true);
    if (pc) pc->SetEnabled(false);
    ChangeSkin(-1);
}

void Pin::Update() {
    if (isDead || !rb) return;
    float rotation = rb->rotation();
    if (!LeansOrSpeeds(rotation, rb->velocity().Length())) return;
    float s = rotation >= 0 ? 1.0f : -1.0f;  // the side it leans to
    float a = engine::Random::Range(2.0f, 4.0f);
    float b = engine::Random::Range(2.0f, 4.0f);
    Explode({s * a, b, 0});
}

void Pin::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::RigidBody2D* other = collision.rigidbody;
    engine::Collider2D* otherCollider = collision.collider;
    if (isDead || !other || !otherCollider) return;
    // The energy uses the other body's mass, not the pin's, so a heavier ball knocks at a lower
    // speed.
    float energy = ImpactEnergy(other->mass(), collision.relativeVelocity);
    const std::string& tag = otherCollider->node().tag();
    if (!ImpactKnocks(energy, tag)) return;

    Vec3 p(collision.contactCount > 0 ? collision.GetContact(0).point : Vec2(node().position().xy()), 0);
    // A pin hitting a pin shows both effects, a ball only the second.
    if (tag == "Pin") PlayEffect(EffectType::Impact, p);
    PlayEffect(EffectType::Impact2, p);

    // Pushed away from the side that was hit; the local x is what the level lays out.
    float s = p.x < node().localPosition().x ? 1.0f : -1.0f;
    int i = engine::Random::Range(16, 25);
    int j = engine::Random::Range(10, 20);
    Explode({s * float(i), float(j), 0});
}

void Pin::Explode(Vec3 force) {
    // Remembered before the flag is set, so that a repeated push can be told from the first knock
    // below.
    bool wasDead = isDead;
    isDead = true;
    // The colliders are fetched along with the body because the shape swap below needs them as
    // well.
    if (!rb) {  // a blast may come before the pin's start
        rb = GetComponent<engine::RigidBody2D>();
        bc = GetComponent<engine::BoxCollider2D>();
        pc = GetComponent<engine::PolygonCollider2D>();
    }
    if (pc) pc->SetEnabled(true);
    if (bc) bc->SetEnabled(false);
    if (rb) {
        // Pushing at a point off the body's centre adds spin to the shove, so pins given the same
        // force fall differently.
        Vec2 q = rb->position() + engine::Random::InsideUnitCircle();
        rb->AddForceAtPosition({force.x, force.y}, q, engine::ForceMode2D::Impulse);
    }
    if (wasDead) return;
    // Reached once per knock-down, with isDead already true when the map checks.
    if (ILevelMap* map = levelMap.Get()) map->Check();
}

void Pin::ChangeSkin(int rd) {
    if (rd == -1) rd = CurrentPinSkin();
    WearSkin(node(), mesh, PinSkinMaterial(rd));
}

}  // namespace kegloop
