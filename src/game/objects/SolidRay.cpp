/*
 * Casts a ray and returns the first hit that is neither a trigger nor under the caster's node.
 */
#include "game/objects/SolidRay.h"

#include <array>

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"

namespace kegloop {

engine::RaycastHit2D SolidRay(const engine::Node& caster, engine::Vec2 origin, engine::Vec2 dir, float distance,
                              uint32_t mask) {
    // Skipped colliders take up places among these 16 too.
    std::array<engine::RaycastHit2D, 16> hits;
    int n = engine::Physics2D::Raycast(origin, dir, distance, mask, hits);
    for (int i = 0; i < n; ++i) {
        const engine::Collider2D* c = hits[size_t(i)].collider;
        if (c->isTrigger() || c->node().IsChildOf(&caster)) continue;
        return hits[size_t(i)];
    }
    // A default hit tells the caller that nothing solid was found.
    return {};
}

}  // namespace kegloop
