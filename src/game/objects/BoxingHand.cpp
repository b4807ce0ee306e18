/*
 * A ball entering the trigger is stopped, then struck by the glove's body, which DoPush moves
 * along the node's up axis. canLaunch closes on the hit and opens again through ResetLaunch or, if
 * that does not come in time, through ReadyAnyway. currentRB is set just for the duration of the
 * Launch call; the coroutines do not use it.
 */
#include "game/objects/BoxingHand.h"

#include "audio/PlaySFX.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/PlayEffect.h"
#include "game/objects/LaunchPath.h"

namespace kegloop {

using engine::Vec2;

void BoxingHand::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("bounceSFXs", bounceSFXs);
    v("ani", ani);
    v("force", force);
    v("handRB", handRB);
    v("disableMaterial", disableMaterial);
    v("enableMaterial", enableMaterial);
    v("renderer", renderer);
    v("canLaunch", canLaunch);
}

// ResetLaunch is registered so that an event in the "Launch" clip can call it by name; renaming
// the entry would leave readiness to the fallback timer.
const engine::MethodTable* BoxingHand::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("ResetLaunch", &BoxingHand::ResetLaunch);
    return &table;
}

void BoxingHand::Start() {
    if (!ani) ani = GetComponent<engine::Animator>();
    if (!handRB) engine::Log::Error("BoxingHand: '", node().Path(), "' has no handRB (the glove's kinematic body); it cannot punch");
    off_ = std::make_shared<engine::Material>(disableMaterial);
    on_ = std::make_shared<engine::Material>(enableMaterial);
}

void BoxingHand::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!canLaunch || !handRB || !other.node().CompareTag("Ball")) return;
    engine::RigidBody2D* rb = other.attachedRigidbody();
    // Tested before canLaunch is cleared, so a collider without a body does not use up the punch.
    if (!rb) return;
    canLaunch = false;
    if (ani) ani->SetTrigger("Launch");
    currentRB = rb;
    Launch();
    currentRB = nullptr;
}

void BoxingHand::Launch() {
    if (!currentRB) return;
    // Stopping the ball first makes the throw depend on the glove and not on the ball's incoming
    // speed.
    currentRB->SetVelocity({});
    PlayRandomSFX(bounceSFXs, 0.8f);
    PlayEffect(EffectType::Impact, engine::Vec3(currentRB->position(), 0));
    StartCoroutine(DoPush());
    StartCoroutine(ReadyAnyway(++punches_));
}

void BoxingHand::ResetLaunch() { canLaunch = true; }

engine::Routine BoxingHand::DoPush() {
    if (!handRB) co_return;
    const Vec2 b = node().position().xy();
    const Vec2 up = UpAxis(node());
    handRB->SetPosition(b + up * kWindBack);   // wind back: a jump, not a move
    // Read after the wind-back, so kPunch and kRest are both distances from the wound-back
    // position, not from the node.
    const Vec2 d = handRB->position();
    co_await LaunchPhase(handRB, d + up * kPunch, LaunchRule::Advance, force);
    co_await LaunchPhase(handRB, d + up * kRest, LaunchRule::Ease, force);
    // The punch is complete by now; a hand without a renderer skips just the light, which goes
    // off, on after 0.1 s and off again 0.2 s later.
    if (!renderer) co_return;
    // The light: the cuff's other materials stay as they were.
    std::vector<std::shared_ptr<engine::Material>> list(3);
    list[0] = off_;
    for (int i = 1; i < 3; ++i)
        if (i < renderer->MaterialCount()) list[size_t(i)] = std::make_shared<engine::Material>(*renderer->sharedMaterial(i));
    renderer->SetSharedMaterials(std::move(list));
    co_await engine::Wait::Seconds(0.1f);
    renderer->SetSharedMaterial(on_, 0);
    co_await engine::Wait::Seconds(0.2f);
    renderer->SetSharedMaterial(off_, 0);
}

// The number ties each timer to its punch. If punch 1 was made ready and punch 2 has begun, timer
// 1 finds canLaunch false but 1 != 2, so it does not cut punch 2 short.
engine::Routine BoxingHand::ReadyAnyway(int punch) {
    co_await engine::Wait::Seconds(kReadyFallback);
    if (canLaunch || punch != punches_) co_return;   // made ready, or punching again since
    canLaunch = true;
    // One warning per hand is enough; later fallbacks still restore canLaunch, silently.
    if (warned_) co_return;
    warned_ = true;
    engine::Log::Warning("BoxingHand: '", node().Path(), "' was not made ready by its punch animation (its \"Launch\" clip needs a "
                         "ResetLaunch event); ready again anyway");
}

}  // namespace kegloop
