#include "game/objects/Rope.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/effects/PlayEffect.h"

namespace kegloop {

namespace {

engine::HingeJoint2D* FirstHinge(engine::Node& n) { return n.GetComponent<engine::HingeJoint2D>(); }

engine::HingeJoint2D* LastHinge(engine::Node& n) {
    engine::HingeJoint2D* last = nullptr;
    for (auto& c : n.components())
        if (auto* h = dynamic_cast<engine::HingeJoint2D*>(c.get())) last = h;
    return last;
}

engine::HingeJoint2D* HingeAt(engine::Node& n, int index) {
    int i = 0;
    for (auto& c : n.components())
        if (auto* h = dynamic_cast<engine::HingeJoint2D*>(c.get()))
            if (i++ == index) return h;
    return nullptr;
}

}  // namespace

void Rope::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("HangFirstSegment", HangFirstSegment);
    v("topHook", topHook);
    v("HangLastSegment", HangLastSegment);
    v("belowHook", belowHook);
    v("SegmentsPrefabs", SegmentsPrefabs);
    v("SegmentsMode", SegmentsMode);
    v("OverflowMode", OverflowMode);
    v("useBendLimit", useBendLimit);
    v("bendLimit", bendLimit);
    v("weight", weight);
    v("overideMass", overideMass);
    v("FirstSegmentConnectionAnchor", FirstSegmentConnectionAnchor);
    v("LastSegmentConnectionAnchor", LastSegmentConnectionAnchor);
    v("overlapFactor", overlapFactor);
    v("nodes", nodes);
    v("WithPhysics", WithPhysics);
}

void Rope::Attach(engine::RigidBody2D* rb) { belowHook = rb; }

void Rope::Start() {
    std::vector<engine::HingeJoint2D*> hinges;
    std::vector<engine::RigidBody2D*> bodies;
    std::vector<engine::BoxCollider2D*> boxes;
    node().GetComponentsInChildren(hinges, true);
    node().GetComponentsInChildren(bodies, true);
    node().GetComponentsInChildren(boxes, true);
    joints.assign(hinges.begin(), hinges.end());
    segmentRBs.assign(bodies.begin(), bodies.end());
    bcs.assign(boxes.begin(), boxes.end());
    run_.reserve(segmentRBs.size());   // a cut allocates nothing
    if (segmentRBs.empty()) {
        engine::Log::Error("Rope: '", node().Path(), "' has no segments (rigid bodies under it)");
        return;
    }
    if (HangLastSegment && belowHook) {
        if (auto* h = HingeAt(segmentRBs.back()->node(), 1)) {
            if (h->connectedBody() != belowHook.Get()) h->SetConnectedBody(belowHook.Get());
        } else {
            engine::Log::Error("Rope: the last segment of '", node().Path(),
                               "' needs a second hinge joint to hang its belowHook");
        }
    }
    if (HangFirstSegment && topHook) {
        if (auto* h = HingeAt(segmentRBs.front()->node(), 0)) {
            if (h->connectedBody() != topHook.Get()) h->SetConnectedBody(topHook.Get());
        } else {
            engine::Log::Error("Rope: segment 0 of '", node().Path(), "' needs a hinge joint to hang from topHook");
        }
    }
    HoldWithinReach();
}

// Hinges alone stretch under a heavy ball: a 3 kg ball on 0.15 kg links swings with a gap
// at every joint, and on 0.05 kg links a caught ball tears the chain metres long. A rope
// hung in the world that holds a body at its end therefore keeps its end segment within
// the chain's laid-out length of the anchor, through the end segment's distance joint,
// which a cut's ball check switches off with the rest of the hold.
void Rope::HoldWithinReach() {
    engine::Node& first = segmentRBs.front()->node();
    engine::Node& last = segmentRBs.back()->node();
    engine::HingeJoint2D* anchor = HingeAt(first, 0);
    engine::HingeJoint2D* end = HingeAt(last, 1);
    if (!anchor || anchor->connectedBody() || !end || !end->connectedBody()) return;
    auto world = [](const engine::Joint2D& j) { return j.node().TransformPoint(engine::Vec3(j.anchor(), 0)).xy(); };
    // The chain as laid out: hinge to hinge, then to the end's tip.
    float reach = 0;
    engine::Vec2 at = world(*anchor);
    for (size_t i = 1; i < segmentRBs.size(); ++i) {
        if (!segmentRBs[i]) continue;
        if (auto* h = FirstHinge(segmentRBs[i]->node())) {
            engine::Vec2 next = world(*h);
            reach += engine::Vec2::Distance(at, next);
            at = next;
        }
    }
    reach += engine::Vec2::Distance(at, world(*end));
    auto* dj = last.GetComponent<engine::DistanceJoint2D>();
    if (!dj) dj = last.AddComponent<engine::DistanceJoint2D>();
    dj->SetConnectedBody(nullptr);
    dj->SetAnchor(end->anchor());
    dj->SetConnectedAnchor(world(*anchor));
    dj->SetAutoConfigureDistance(false);
    // A little past the laid-out length: the chain itself carries the ball and stays taut.
    // Held at its length exactly, the links carry nothing, and a still rope folds into
    // kinks as the solver jitters; the hold only stops a stretch past this.
    dj->SetDistance(reach * kReachSlack);
    dj->SetMaxDistanceOnly(true);
    reach_ = dj;
}

// A blast takes single segments without a cut: the hold goes with the broken chain, so the
// ball falls with the piece below the break.
void Rope::FixedUpdate() {
    if (!reach_ || !reach_->enabled()) return;
    for (const auto& rb : segmentRBs) {
        if (!rb || !rb->node().activeSelf()) {
            reach_->SetEnabled(false);
            return;
        }
    }
}

bool Rope::SegmentActive(int i) const {
    engine::RigidBody2D* rb = segmentRBs[size_t(i)].Get();
    return rb && rb->node().activeSelf();
}

void Rope::BallCheck(engine::RigidBody2D* body, bool towardsEnd) {
    if (!body || !body->node().CompareTag("Ball")) return;
    for (auto& bc : bcs)
        if (bc) bc->node().SetLayer(0);
    int end = towardsEnd ? int(segmentRBs.size()) - 1 : 0;
    engine::RigidBody2D* endRb = segmentRBs[size_t(end)].Get();
    // Segment 0 may hold its ball by the hinge alone.
    if (auto* dj = endRb ? endRb->GetComponent<engine::DistanceJoint2D>() : nullptr) dj->SetEnabled(false);
}

// The hinge a scan looks at is the one on the segment's side away from the cut: towards the
// start a segment's first hinge (to its neighbour, or segment 0's to its top hook or the
// world), towards the end any hinge after the first (the last segment's to its below hook
// or the world). Segment 0's own anchor is on the start side: it never keeps the piece
// below a cut at segment 0 hanging.
bool Rope::Scan(int from, int step, std::vector<int>& run) {
    for (int i = from; i >= 0 && i < int(segmentRBs.size()) && SegmentActive(i); i += step) {
        run.push_back(i);
        engine::Node& n = segmentRBs[size_t(i)]->node();
        engine::HingeJoint2D* hinge = step < 0 ? FirstHinge(n) : LastHinge(n);
        if (step > 0 && hinge == FirstHinge(n)) hinge = nullptr;
        if (!hinge) continue;
        if (!hinge->connectedBody()) {
            run.clear();
            return false;
        }
        BallCheck(hinge->connectedBody(), step > 0);
    }
    return true;
}

void Rope::RemoveSegment(int i) {
    engine::Node& n = segmentRBs[size_t(i)]->node();
    n.SetActive(false);
    if (auto* h = FirstHinge(n)) h->SetEnabled(false);
}

void Rope::RemoveRun(const std::vector<int>& run) {
    for (size_t p = 0; p < run.size(); ++p) {
        RemoveSegment(run[p]);
        if (p % 3 == 0) PlayEffect(EffectType::Rope, segmentRBs[size_t(run[p])]->node().position());
    }
}

void Rope::Cut(int k, bool bothSides) {
    for (int step : {1, -1}) {
        if (step < 0 && !bothSides) break;
        run_.clear();
        if (!Scan(step > 0 ? k : k - 1, step, run_)) RemoveSegment(k);
        RemoveRun(run_);
    }
    run_.clear();
}

void Rope::Slice(engine::RigidBody2D* part) {
    auto it = std::find_if(segmentRBs.begin(), segmentRBs.end(),
                           [part](const engine::Ref<engine::RigidBody2D>& r) { return part && r.Get() == part; });
    if (it == segmentRBs.end()) {
        engine::Log::Error("Rope: Slice on '", node().Path(), "' with a body that is not one of its segments");
        return;
    }
    for (auto& rb : segmentRBs)
        if (rb) rb->node().SetLayer(0);
    Cut(int(it - segmentRBs.begin()), true);
}

void Rope::Slice() {
    if (segmentRBs.empty() || !segmentRBs.front()) return;
    Cut(0, false);
}

}  // namespace kegloop
