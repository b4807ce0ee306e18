// The outline of a collider as one closed polygon, in its node's space (offset included,
// the node's scale not applied: a mesh drawn on the node takes the scale from the node).
// Boxes give their four corners, circles a regular polygon, polygons their points; an
// edge chain is open and has no outline.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

/// Writes the outline of `collider` to `out` (counter-clockwise for boxes and circles,
/// as given for polygons); false, `out` left empty, when it has none.
bool ColliderOutline(const Collider2D& collider, std::vector<Vec2>& out, int circleSegments = 32);

}  // namespace engine
