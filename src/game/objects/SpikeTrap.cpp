/*
 * Hands collisions to HazardContact and fires the strike animation when that returns true.
 */
#include "game/objects/SpikeTrap.h"

#include "engine/anim/Animator.h"
#include "game/objects/HazardContact.h"

namespace kegloop {

void SpikeTrap::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("impactSFX", impactSFX);
    v("ani", ani);
}

void SpikeTrap::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // The contact call stands first, so the hazard rule runs even without an animator.
    if (HazardContact(collision, impactSFX) && ani) ani->SetTrigger("Active");
}

}  // namespace kegloop
