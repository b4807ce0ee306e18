/*
 * Casts a ray along the wind direction each frame and fits the trigger box to what it finds. Start
 * finds the components, fixes the direction and sets a first reach; after that Update supplies the
 * reach and FitArea applies it.
 */
#include "game/objects/Fan.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointEffector2D.h"
#include "game/objects/SolidRay.h"

namespace kegloop {

void Fan::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("effector", effector);
    v("force", force);
    v("mask", mask);
    v("bc", bc);
    v("distance", distance);
    v("maxDistance", maxDistance);
}

void Fan::Start() {
    _transform = &node();
    if (!effector) effector = GetComponent<engine::PointEffector2D>();
    if (!bc) bc = GetComponent<engine::BoxCollider2D>();
    if (effector) effector->forceMagnitude = force;
    else engine::Log::Error("Fan: '", node().Path(), "' has no PointEffector2D; it blows nothing");
    if (!bc) engine::Log::Error("Fan: '", node().Path(), "' has no BoxCollider2D for its wind area");
    // The transformed axis carries the node's scale, so it is brought to unit length; a zero scale
    // falls back to world right.
    engine::Vec2 right = node().TransformVector({1, 0});
    float len = right.Length();
    dir = engine::Vec3(len > 0 ? right * (1 / len) : engine::Vec2{1, 0}, 0);
    FitArea(distance);
}

void Fan::Update() {
    engine::RaycastHit2D hit = SolidRay(node(), node().position().xy(), dir.xy(), maxDistance, uint32_t(mask));
    FitArea(hit ? hit.distance : maxDistance);
}

void Fan::FitArea(float d) {
    d = std::max(d, kMinReach);
    // The initial reach_ of -1 is below kMinReach, so the first call always gets past this test.
    if (d == reach_) return;   // re-building the shape only when the reach changed
    reach_ = d;
    if (!bc) return;
    // Half the reach as offset keeps the near edge at the fan: a reach of 6 gives a centre at 3
    // and a box from 0 to 6.
    bc->SetOffset({d / 2, 0});
    bc->SetSize({d, 1});
}

}  // namespace kegloop
