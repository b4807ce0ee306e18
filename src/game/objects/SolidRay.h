// The ray of a laser or a fan: the nearest solid collider on it. Triggers (portal mouths,
// water, the fan's own wind area) and the caster's own colliders are looked through.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Node;
}  // namespace engine

namespace kegloop {

engine::RaycastHit2D SolidRay(const engine::Node& caster, engine::Vec2 origin, engine::Vec2 dir, float distance,
                              uint32_t mask);

}  // namespace kegloop
