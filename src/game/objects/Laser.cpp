/*
 * Casts a solid ray every frame while shooting, destroys a ball it hits and stretches a two-point
 * line to the hit. Start calls Shoot, which prepares the line that Update then redraws.
 */
#include "game/objects/Laser.h"

#include "engine/core/Node.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "game/objects/HazardContact.h"
#include "game/objects/LaunchPath.h"
#include "game/objects/SolidRay.h"

namespace kegloop {

void Laser::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("lr", lr);
    v("mask", mask);
    v("isShooting", isShooting);
    v("cube", cube);
}

const engine::MethodTable* Laser::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods()).Add("Shoot", &Laser::Shoot);
    return &table;
}

void Laser::Start() {
    _transform = &node();
    if (!lr) lr = GetComponent<engine::LineRenderer>();
    Shoot();
}

void Laser::Shoot() {
    isShooting = true;
    if (!lr) return;
    lr->useWorldSpace = false;
    lr->SetPositionCount(2);
    // The line is in local space, so its first point stays at the laser as the node moves.
    lr->SetPosition(0, {0, 0, 0});
}

void Laser::Update() {
    if (!isShooting) return;
    engine::RaycastHit2D hit = SolidRay(node(), node().position().xy(), UpAxis(node()), kReach, uint32_t(mask));
    float length = kOpenLength;
    if (hit) {
        DestroyBallOf(*hit.collider);
        length = hit.distance;
    }
    // Only y changes, so the line runs along local up, the same axis the ray uses.
    pos.y = length;
    if (lr && lr->positionCount() >= 2) lr->SetPosition(1, pos);
}

}  // namespace kegloop
