/*
 * Applies the hazard rule to one contact: HazardContact filters it, plays the sound, then lets
 * DestroyBallOf decide whether a ball was hit.
 */
#include "game/objects/HazardContact.h"

#include "audio/PlaySFX.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/objects/BowlingBall.h"

namespace kegloop {

bool DestroyBallOf(engine::Collider2D& collider) {
    if (!collider.node().CompareTag("Ball")) return false;
    auto* ball = collider.node().GetComponent<BowlingBall>();
    if (!ball) {
        // The collider may sit on a child node while the ball component is on the body's node; the
        // tag is still read from the collider's own node.
        if (engine::RigidBody2D* rb = collider.attachedRigidbody()) ball = rb->node().GetComponent<BowlingBall>();
    }
    if (!ball) return false;
    ball->Destroy();
    return true;
}

bool HazardContact(const engine::Collision2D& collision, const engine::AudioClipRef& clip) {
    engine::Collider2D* touching = collision.collider;
    if (!collision.rigidbody || !touching || !touching->enabled()) return false;
    PlaySFX(clip, 1);
    if (!DestroyBallOf(*touching)) touching->SetEnabled(false);
    return true;
}

}  // namespace kegloop
