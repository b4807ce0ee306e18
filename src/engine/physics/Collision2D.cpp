/*
 * Reaches the other party's node through its collider, null without one.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"

namespace engine {

Node* Collision2D::node() const { return collider ? &collider->node() : nullptr; }

}  // namespace engine
