// What a saw or spike trap does to what touches it: a ball is destroyed, anything else
// loses only the collider that touched, so it drops through the level from then on.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {
class Collision2D;
class Collider2D;
}  // namespace engine

namespace kegloop {

/// The contact rule. Returns false (and does nothing) for a party without a body or whose
/// touching collider is already off; otherwise plays `clip` at volume 1 and acts.
bool HazardContact(const engine::Collision2D& collision, const engine::AudioClipRef& clip);

/// Destroys the ball the collider belongs to. False when it is no ball's.
bool DestroyBallOf(engine::Collider2D& collider);

}  // namespace kegloop
