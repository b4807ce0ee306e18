/*
 * Answers each collision with a sound and an animation trigger, which do not depend on each other,
 * so either may be absent.
 */
#include "game/objects/SpringController.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace kegloop {

void SpringController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("ani", ani);
}

void SpringController::Start() {
    // An animator already set through the fields is kept; the parent is asked only without one.
    if (!ani && node().parent()) ani = node().parent()->GetComponent<engine::Animator>();
    if (!ani) engine::Log::Warning("SpringController: '", node().Path(), "' has no animator on its parent; it only sounds");
}

void SpringController::OnCollisionEnter2D(const engine::Collision2D&) {
    if (SoundManager::Instance) SoundManager::Instance->Spring();
    if (ani) ani->SetTrigger("Active");
}

}  // namespace kegloop
