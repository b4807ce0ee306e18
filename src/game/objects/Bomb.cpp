/*
 * A collision is weighed twice: the bomb's own mass decides on sound and effect, then, for a ball,
 * the ball's mass decides on the blast. Explode hides the bomb, collects the bodies within the
 * radius and treats them by tag. Another bomb gets a delayed Explode and repeats the process from
 * its own centre, which is how a chain runs on.
 */
#include "game/objects/Bomb.h"

#include <algorithm>

#include "audio/PlaySFX.h"
#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/effects/CameraShake.h"
#include "game/effects/PlayEffect.h"
#include "game/objects/ImpactEnergy.h"
#include "game/objects/Pin.h"

namespace kegloop {

using engine::Vec2;
using engine::Vec3;

// The length test keeps a near-zero vector from being normalized. A body at (3, 4) from the centre
// has length 5 and gives (0.6, 0.8).
Vec2 BlastDirection(Vec2 centre, Vec2 at) {
    Vec2 d = at - centre;
    return d.Length() > 1e-5f ? d.Normalized() : Vec2{0, 1};
}

void Bomb::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("rb", rb);
    v("radius", radius);
    v("force", force);
    v("maxImpactForce", maxImpactForce);
    v("exlodeSFXs", exlodeSFXs);
    v("impactSFXs", impactSFXs);
}

const engine::MethodTable* Bomb::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Explode", &Bomb::Explode)
                                                 .Add("Deactive", &Bomb::Deactive);
    return &table;
}

void Bomb::Start() {
    if (!rb) rb = GetComponent<engine::RigidBody2D>();
    if (SoundManager::Instance) SoundManager::Instance->FuseSFX();
}

void Bomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!rb || !collision.collider) return;
    const Vec2 rv = collision.relativeVelocity;
    // A collision that reports no contact point shows its effect at the bomb's own position.
    const Vec3 at(collision.contactCount > 0 ? collision.GetContact(0).point : Vec2(node().position().xy()), 0);
    if (ImpactEnergy(rb->mass(), rv) > kLoudImpact) {
        PlayRandomSFX(impactSFXs, 0.8f);
        PlayEffect(EffectType::Impact, at);
    }
    if (!collision.collider->node().CompareTag("Ball")) return;
    // The shake comes with any ball hit, including one too soft to set the bomb off.
    ShakeCamera(0.2f, 0.2f);
    if (collision.rigidbody && ImpactEnergy(collision.rigidbody->mass(), rv) > maxImpactForce) Explode();
}

void Bomb::Explode() {
    if (exploded_) return;
    // Set before any effect, so a call that comes back here during the blast, or a fuse that runs
    // out later, returns at the check above.
    exploded_ = true;
    // The world position: a bomb inside a moved group blows where it is seen.
    const Vec2 c = node().position().xy();
    Deactive();   // its collider leaves the world, so the blast does not find the bomb

    const int n = engine::Physics2D::OverlapCircle(c, radius, engine::Physics2D::kAllLayers, colliders);
    // A body with two colliders in the circle is pushed once.
    std::array<engine::RigidBody2D*, kMaxColliders> done{};
    int doneCount = 0;
    for (int i = 0; i < n; ++i) {
        engine::RigidBody2D* b = colliders[size_t(i)] ? colliders[size_t(i)]->attachedRigidbody() : nullptr;
        // Colliders without a body are skipped. The search covers just the filled part of done,
        // whose size equals the query buffer's, so one entry per hit fits.
        if (!b || std::find(done.begin(), done.begin() + doneCount, b) != done.begin() + doneCount) continue;
        done[size_t(doneCount++)] = b;
        engine::Node& other = b->node();
        engine::Log::Info("EXPLOEDE : ", other.name());
        // Old motion is wiped first, so the throw depends on the blast alone and not on how fast
        // the body was approaching.
        b->SetVelocity({});
        const Vec2 d = BlastDirection(c, b->position());
        if (other.CompareTag("Pin")) {
            if (Pin* pin = other.GetComponent<Pin>()) pin->Explode(Vec3(d * force, 0));
        } else if (other.CompareTag("Ball")) {
            // With the default force of 5 the ball's impulse is 5 * 4 = 20, which gives a ball of
            // mass 2 a speed of 10.
            b->AddForce(d * force * kBallPush, engine::ForceMode2D::Impulse);
        } else if (other.CompareTag("Rope")) {
            other.SetActive(false);
        } else if (other.CompareTag("Bomb")) {
            if (Bomb* bomb = other.GetComponent<Bomb>()) bomb->DelayExplode(kChainDelay);
        } else {
            b->AddForce(d * force, engine::ForceMode2D::Impulse);
        }
    }
    // The buffer is a member, so it is emptied to keep no pointers to colliders that may be gone
    // by the next use.
    colliders.fill(nullptr);
    PlayRandomSFX(exlodeSFXs, 0.4f);
    PlayEffect(EffectType::TNTExplode, Vec3(c, 0));
}

void Bomb::DelayExplode(float delay) {
    // A bomb already gone (or inactive) takes no further part.
    if (exploded_ || !node().activeInHierarchy()) return;
    Invoke([this] { Explode(); }, delay);
}

void Bomb::Deactive() { node().SetActive(false); }

}  // namespace kegloop
