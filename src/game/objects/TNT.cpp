/*
 * Takes a crate from armed to blown with two flags: `isExploded` blocks a second arming, and
 * `blown_` lets the blast happen once. A body entering the circle starts the arming animation,
 * which leads through Active to Blow; a neighbour's blast comes in through DelayBlow instead. Blow
 * gathers the touching crates, hides the pictures, schedules those crates, removes the solid box
 * and starts the particles.
 */
#include "game/objects/TNT.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/EffectController.h"

namespace kegloop {

void TNT::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("isExploded", isExploded);
    v("radius", radius);
    v("maxForce", maxForce);
    v("durable", durable);
    v("bc", bc);
    v("collider", collider);
    v("pointEffector", pointEffector);
    v("ps", ps);
    v("anim", anim);
}

const engine::MethodTable* TNT::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Active", &TNT::Active)
                                                 .Add("Blow", &TNT::Blow)
                                                 .Add("Deactive", &TNT::Deactive);
    return &table;
}

void TNT::Start() {
    if (!bc) bc = GetComponent<engine::BoxCollider2D>();
    if (!collider) collider = GetComponent<engine::CircleCollider2D>();
    if (!pointEffector) pointEffector = GetComponent<engine::PointEffector2D>();
    if (!ps) ps = node().GetComponentInChildren<engine::ParticleSystem>();
    if (!anim) anim = GetComponent<engine::Animator>();
    if (node().ChildCount() > 0) tntSPrite = node().GetChild(0);
    if (node().ChildCount() > 1) handGrip = node().GetChild(1);
    // `radius` replaces whatever size the circle was given in the content.
    if (collider) collider->SetRadius(radius);
    else engine::Log::Error("TNT: '", node().Path(), "' has no blast circle; nothing arms it");
    if (pointEffector) {
        // Held without force and switched off; the push of the blast comes from the particles'
        // `colliderForce`.
        pointEffector->forceMagnitude = 0;
        pointEffector->SetEnabled(false);
    }
}

bool TNT::IsOwn(const engine::Node& n) const { return n.IsChildOf(&node()); }

void TNT::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isExploded) return;
    // The ground under the crate touches its circle at the first step: only bodies arm it.
    engine::RigidBody2D* body = other.attachedRigidbody();
    if (!body || IsOwn(body->node()) || IsOwn(other.node())) return;
    isExploded = true;
    if (anim) anim->SetBool("Active", true);
    else Active();   // no arming animation to wait for
}

void TNT::Active() { Blow(); }

void TNT::DelayBlow(float time) {
    // Only `blown_` turns an active crate away, so one whose arming animation is still running
    // accepts the delay too, and whichever ends first blows it.
    if (blown_ || !node().activeInHierarchy()) return;
    isExploded = true;   // on its way: a ball arriving meanwhile does not arm it again
    Invoke([this] { Blow(); }, time);
}

void TNT::Blow() {
    if (blown_) return;
    // Set before the rest, so that a later call from the animation or a pending delay returns at
    // the test above.
    blown_ = true;
    isExploded = true;
    // The crates touching the circle, whatever their bodies (two standing crates meet no contact).
    std::array<engine::Collider2D*, kMaxTouching> touching{};
    int n = 0;
    if (collider && collider->enabled() && collider->InWorld()) {
        // Read before the circle is switched off, since the test above demands an enabled one. At
        // most 10 colliders are reported, and without a usable circle n stays 0 and no neighbour
        // is set off.
        n = engine::Physics2D::OverlapCollider(*collider, engine::Physics2D::kAllLayers, touching);
        collider->SetEnabled(false);
    }
    if (SoundManager::Instance) SoundManager::Instance->Boom();
    engine::Log::Info("Effect!!!");
    if (EffectController::Instance) EffectController::Instance->ExplosionEffect(node().position());
    if (tntSPrite) tntSPrite->SetActive(false);
    if (handGrip) handGrip->SetActive(false);
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* c = touching[size_t(i)];
        if (!c || IsOwn(c->node()) || !c->node().CompareTag("TNT")) continue;
        // The tagged collider may sit on a child node, so the crate is looked for upwards. A crate
        // found through two of its colliders gets two delayed calls, and the second finds `blown_`
        // set.
        TNT* other = c->node().GetComponentInParent<TNT>();
        // In a row A, B, C where each touches only the next, B blows 0.1 s after A and C 0.2 s
        // after A.
        if (other && other != this) other->DelayBlow(kChainDelay);
    }
    Deactive();
    if (ps) {
        // Set before Play, so the burst has its force from the first particle.
        ps->colliderForce = maxForce;
        ps->Play();
    }
}

void TNT::Deactive() {
    // The node itself stays active, as the particle system looked up among its children still has
    // to play.
    if (bc) bc->SetEnabled(false);
}

}  // namespace kegloop
