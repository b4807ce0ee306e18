/*
 * Runs a launch cycle guarded by `canLaunch`. A body staying in the trigger that passes CanThrow
 * clears the flag and reaches Launch, which starts the DoPush routine. DoPush takes the pad's body
 * through four phases about its rest position and sets the flag again at the end.
 */
#include "game/objects/SpringPad.h"

#include "audio/PlaySFX.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/effects/PlayEffect.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/LaunchPath.h"

namespace kegloop {

using engine::Vec2;

void SpringPad::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("bounceSFXs", bounceSFXs);
    v("ani", ani);
    v("force", force);
    v("padRB", padRB);
    v("spring", spring);
    v("canLaunch", canLaunch);
}

const engine::MethodTable* SpringPad::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("ResetLaunch", &SpringPad::ResetLaunch);
    return &table;
}

void SpringPad::Start() {
    if (!ani) ani = GetComponent<engine::Animator>();
    if (!padRB) engine::Log::Error("SpringPad: '", node().Path(), "' has no padRB (the pad's kinematic body); it cannot launch");
}

bool SpringPad::CanThrow(const engine::RigidBody2D* rb) const {
    if (!rb || rb == padRB.Get() || rb->bodyType() != engine::RigidbodyType2D::Dynamic) return false;
    auto* ball = rb->node().GetComponent<BowlingBall>();
    return !(ball && ball->isDead);
}

void SpringPad::OnTriggerStay2D(engine::Collider2D& other) {
    if (!canLaunch || !padRB) return;
    engine::RigidBody2D* rb = other.attachedRigidbody();
    if (!CanThrow(rb)) return;
    // Cleared before launching, because the trigger keeps reporting a body that stays in it and
    // each report would start another DoPush.
    canLaunch = false;
    Launch(rb);
}

void SpringPad::Launch(engine::RigidBody2D* rb) {
    if (ani) ani->SetTrigger("Launch");
    StartCoroutine(DoPush());
    PlayRandomSFX(bounceSFXs, 0.8f);
    // Launch may be called with a null body, so the effect falls back to the pad and then to this
    // node.
    Vec2 at = rb ? rb->position() : padRB ? padRB->position() : node().position().xy();
    PlayEffect(EffectType::Impact, engine::Vec3(at, 0));
}

void SpringPad::ResetLaunch() { canLaunch = true; }

engine::Routine SpringPad::DoPush() {
    if (!padRB) co_return;
    // Read once, so that all phases measure from the same point: 0.739 up, rest, 0.2 below, rest.
    const Vec2 p = padRB->position();
    const Vec2 up = UpAxis(node());
    co_await LaunchPhase(padRB, p + up * kShoot, LaunchRule::Advance, force);   // shoot
    co_await LaunchPhase(padRB, p, LaunchRule::Ease, force);                    // return
    co_await LaunchPhase(padRB, p - up * kDip, LaunchRule::Ease, force);        // dip
    co_await LaunchPhase(padRB, p, LaunchRule::Ease, force);                    // settle
    // The next launch takes its rest position from the body, so the pad is asked back to exactly
    // `p`.
    if (padRB) padRB->MovePosition(p);
    canLaunch = true;
}

}  // namespace kegloop
