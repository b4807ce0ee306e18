/*
 * Hangs a ball that enters the trigger on a freshly cloned rope. The clone is configured while
 * inactive: its belowHook and rotation are set first, then activation lets Rope::Start join the
 * ball to the last segment.
 */
#include "game/objects/RopeHanger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/effects/PlayEffect.h"
#include "game/objects/Rope.h"

namespace kegloop {

void RopeHanger::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("prefab", prefab);
}

void RopeHanger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.node().CompareTag("Ball")) return;
    engine::RigidBody2D* b = other.attachedRigidbody();
    if (!b) return;
    // The same body can enter again, or with several colliders, and must not get a second rope.
    if (std::any_of(list.begin(), list.end(), [b](const engine::Ref<engine::RigidBody2D>& r) { return r.Get() == b; }))
        return;
    // Recorded before the prefab is checked, so a missing prefab is logged once per ball rather
    // than at every entry.
    list.emplace_back(b);
    if (!prefab) {
        engine::Log::Error("RopeHanger: '", node().Path(), "' has no rope prefab to hang a ball with");
        return;
    }
    engine::Node* clone = scene().Instantiate(prefab.Get(), &node());
    if (!clone) return;
    // Rope::Start reads belowHook and measures the chain from world positions, so both the hook
    // and the rotation have to be in place before it runs.
    clone->SetActive(false);
    Rope* rope = clone->GetComponent<Rope>();
    if (!rope) {
        engine::Log::Error("RopeHanger: the prefab of '", node().Path(), "' has no Rope on its root");
        scene().Destroy(clone);
        return;
    }
    rope->belowHook = b;
    // Up axis along the way to the ball, each position taken in its own parent.
    engine::Vec2 d = (b->node().localPosition() - node().localPosition()).xy();
    // atan2 measures from the x axis, so 90 is taken off to aim the up axis: a ball straight below
    // gives -90 - 90 = -180. A zero offset has no direction and keeps the clone's rotation.
    if (d.SqrLength() > 0) clone->SetLocalRotation(std::atan2(d.y, d.x) * engine::kRad2Deg - 90.0f);
    PlayEffect(EffectType::Impact, engine::Vec3(b->position(), 0));
    clone->SetActive(true);  // the rope's start hangs the ball on its last segment
}

}  // namespace kegloop
