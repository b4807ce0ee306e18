/*
 * Runs a whole shot as one coroutine spread over many frames. The trigger clears canShoot and
 * starts DoShoot, which charges, turns, loads, fires and turns back, and sets canShoot again
 * through ResetShoot; bodies that enter in between are ignored. The caught body can vanish during
 * a wait, so it is tested again before each use.
 */
#include "game/objects/Cannon.h"

#include <cmath>

#include "audio/PlaySFX.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/CameraShake.h"
#include "game/objects/Bomb.h"
#include "game/objects/LaunchPath.h"

namespace kegloop {

using engine::Vec2;

void Cannon::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("shootAngle", shootAngle);
    v("force", force);
    v("ani", ani);
    v("ps", ps);
    v("explodeSFXs", explodeSFXs);
    v("chargeSFX", chargeSFX);
    v("gearSFX", gearSFX);
    v("canShoot", canShoot);
}

const engine::MethodTable* Cannon::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("ResetShoot", &Cannon::ResetShoot);
    return &table;
}

void Cannon::Start() {
    if (!ani) ani = GetComponent<engine::Animator>();
}

void Cannon::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!canShoot) return;
    engine::RigidBody2D* rb = other.attachedRigidbody();
    if (!rb) return;
    // Cleared before the coroutine starts, so a second body entering during the charge cannot
    // start another shot; Shoot itself does not test the flag.
    canShoot = false;
    Shoot(rb);
}

void Cannon::Shoot(engine::RigidBody2D* rb) { StartCoroutine(DoShoot(rb)); }

void Cannon::ResetShoot() { canShoot = true; }

Vec2 Cannon::Muzzle() const { return node().position().xy() + UpAxis(node()) * kMuzzle; }

void Cannon::Turn(float degrees) { node().SetLocalRotation(node().localRotation() + degrees); }

namespace {
// The body is still there to move (not destroyed, not switched off).
bool Usable(const engine::Ref<engine::RigidBody2D>& rb) { return rb && rb->node().activeInHierarchy(); }
}  // namespace

engine::Routine Cannon::DoShoot(engine::Ref<engine::RigidBody2D> rb) {
    PlaySFX(chargeSFX, 1);
    co_await engine::Wait::Seconds(kCharge);
    if (Usable(rb)) rb->SetAngularVelocity(0);
    float a = std::fabs(shootAngle);
    // A shootAngle of zero gives -1 here, which has no effect: both turning loops are then
    // skipped.
    float dir = shootAngle > 0 ? 1.0f : -1.0f;
    float timer = 0, hold = kHold;
    while (a > 0) {
        const float dt = engine::Time::deltaTime();
        timer += dt;
        if (timer > kGearEvery) {
            PlaySFX(gearSFX, 1);
            timer = 0;
        }
        a -= kTurnStep;
        Turn(dir * kTurnStep);
        // Runs after Turn, so Muzzle already reflects this frame's angle and the body follows the
        // barrel.
        if (hold > 0) hold -= dt;
        else if (Usable(rb)) rb->SetPosition(Muzzle());
        co_await engine::Wait::NextFrame();
    }
    // Kinematic keeps gravity from pulling the body out during the loaded wait, and the cleared
    // velocity keeps it from drifting.
    if (Usable(rb)) {
        rb->SetVelocity({});
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    if (ani) ani->SetTrigger("Ready");
    // Needed for short turns, which can end before the hold time runs out and so never place the
    // body.
    if (Usable(rb)) rb->SetPosition(Muzzle());
    co_await engine::Wait::Seconds(kLoaded);

    const Vec2 up = UpAxis(node());
    // Must come before AddForce, as a kinematic body does not react to forces.
    if (Usable(rb)) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
    PlayRandomSFX(explodeSFXs, 1);
    ShakeCamera(0.1f, 0.1f);
    if (ani) ani->SetTrigger("Shoot");
    if (ps) ps->Play();
    engine::Log::Info("(", up.x, ", ", up.y, ") LAUNCH");
    if (Usable(rb)) {
        Bomb* bomb = rb->node().CompareTag("Bomb") ? rb->node().GetComponent<Bomb>() : nullptr;
        if (bomb) bomb->Explode();
        else rb->AddForce(up * force, engine::ForceMode2D::Impulse);
    }
    co_await engine::Wait::Seconds(kAfterShot);

    a = std::fabs(shootAngle);
    dir = -dir;
    while (a > 0) {
        a -= kReturnStep;
        Turn(dir * kReturnStep);
        co_await engine::Wait::NextFrame();
    }
    // Whole steps can overshoot: for a shootAngle of 45 the barrel turns 23 × 2 = 46 degrees out
    // and 12 × 4 = 48 back, ending at -2 without this line.
    node().SetLocalRotation(0);
    ResetShoot();
}

}  // namespace kegloop
