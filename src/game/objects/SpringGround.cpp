/*
 * Latches `isActive` on the first collision with a node tagged "Box" and logs that once.
 */
#include "game/objects/SpringGround.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace kegloop {

void SpringGround::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("isActive", isActive);
}

void SpringGround::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // The flag is also a field, so content that sets it keeps the marker silent.
    if (isActive || !collision.collider || !collision.collider->node().CompareTag("Box")) return;
    isActive = true;
    engine::Log::Info("Spring");
}

}  // namespace kegloop
