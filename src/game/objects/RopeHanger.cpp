#include "game/objects/RopeHanger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"  // before Joint2D.h, whose inline calls need it
#include "engine/physics/Joint2D.h"
#include "game/objects/LevelFeedback.h"
#include "game/objects/Rope.h"

namespace kegloop {

namespace {

engine::Vec2 AnchorInWorld(const engine::Joint2D& j) {
    return j.node().TransformPoint(engine::Vec3(j.anchor(), 0)).xy();
}

}  // namespace

// A chain of light segments under a heavy ball swinging in stretches without bound (the
// solver cannot hold a 3 kg ball on 0.05 kg links). The end segment's distance joint keeps
// it within the laid-out length of the peg, so the ball stays within the rope's reach; a
// cut's ball check switches it off with the rest of the hold.
void RopeHanger::HoldWithinReach(engine::Node& clone) {
    std::vector<engine::RigidBody2D*> segments;
    clone.GetComponentsInChildren(segments, true);
    if (segments.empty()) return;   // the rope's start reports it
    auto* peg = segments.front()->GetComponent<engine::HingeJoint2D>();
    if (!peg || peg->connectedBody()) return;   // not hung in the world: nothing to measure from
    // The reach is the length of the chain as laid out: hinge to hinge, to the end's tip.
    float reach = 0;
    engine::Vec2 at = AnchorInWorld(*peg);
    engine::Vec2 start = at;
    for (size_t i = 1; i <= segments.size(); ++i) {
        engine::HingeJoint2D* h = nullptr;
        if (i < segments.size()) {
            h = segments[i]->GetComponent<engine::HingeJoint2D>();
        } else {
            std::vector<engine::HingeJoint2D*> last;
            segments.back()->node().GetComponents(last);
            h = last.size() > 1 ? last.back() : nullptr;
        }
        if (!h) continue;
        engine::Vec2 next = AnchorInWorld(*h);
        reach += engine::Vec2::Distance(at, next);
        at = next;
    }
    auto* dj = segments.back()->GetComponent<engine::DistanceJoint2D>();
    if (!dj) dj = segments.back()->node().AddComponent<engine::DistanceJoint2D>();
    dj->SetConnectedBody(nullptr);
    dj->SetAnchor(segments.back()->node().InverseTransformPoint(engine::Vec3(at, 0)).xy());
    dj->SetConnectedAnchor(start);
    dj->SetAutoConfigureDistance(false);
    dj->SetDistance(reach);
    dj->SetMaxDistanceOnly(true);
}

void RopeHanger::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("prefab", prefab);
}

void RopeHanger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.node().CompareTag("Ball")) return;
    engine::RigidBody2D* b = other.attachedRigidbody();
    if (!b) return;
    if (std::any_of(list.begin(), list.end(), [b](const engine::Ref<engine::RigidBody2D>& r) { return r.Get() == b; }))
        return;
    list.emplace_back(b);
    if (!prefab) {
        engine::Log::Error("RopeHanger: '", node().Path(), "' has no rope prefab to hang a ball with");
        return;
    }
    engine::Node* clone = scene().Instantiate(prefab.Get(), &node());
    if (!clone) return;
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
    if (d.SqrLength() > 0) clone->SetLocalRotation(std::atan2(d.y, d.x) * engine::kRad2Deg - 90.0f);
    HoldWithinReach(*clone);
    PlayEffect(EffectType::Impact, engine::Vec3(b->position(), 0));
    clone->SetActive(true);  // the rope's start hangs the ball on its last segment
}

}  // namespace kegloop
