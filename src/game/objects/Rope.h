// A rope: a chain of small bodies joined by hinges, segment 0 first in hierarchy order.
// Each segment's first hinge joins it to its neighbour towards segment 0 (segment 0's to
// `topHook` or a world point); the last segment may carry a second hinge for `belowHook`.
// A hinge with no connected body is anchored in the world. A rope hung in the world that
// holds a body keeps its end segment within its own length of the anchor.
//
// A cut removes the cut segment and, on each side, the whole piece unless that side ends in
// a world anchor: a piece hanging from a body (a balloon, a hook) or hanging free goes with
// the cut, so a ball falls with no rope left on it, wherever the cut is (right under the
// anchor too). The first swipe cut moves every segment off the swipe's layers, so a rope is
// cut by swipes once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace engine {
class RigidBody2D;
class BoxCollider2D;
class HingeJoint2D;
class DistanceJoint2D;
}  // namespace engine

namespace kegloop {

enum class SegmentSelectionMode { RoundRobin = 0, Random = 1 };
enum class LineOverflowMode { Round = 0, Shrink = 1, Extend = 2 };

class Rope : public engine::Component {
    ENGINE_COMPONENT(Rope)
public:
    static constexpr float kReachSlack = 1.005f;   ///< the end's hold over the laid-out length
    bool HangFirstSegment = false;
    engine::Ref<engine::RigidBody2D> topHook;
    bool HangLastSegment = false;
    engine::Ref<engine::RigidBody2D> belowHook;
    std::vector<engine::Ref<engine::RigidBody2D>> segmentRBs;
    std::vector<engine::Ref<engine::BoxCollider2D>> bcs;
    std::vector<engine::Ref<engine::HingeJoint2D>> joints;

    // How the level builder lays the segments out; the running game never reads these.
    std::vector<engine::ArtRef> SegmentsPrefabs;
    SegmentSelectionMode SegmentsMode = SegmentSelectionMode::RoundRobin;
    LineOverflowMode OverflowMode = LineOverflowMode::Round;
    bool useBendLimit = true;
    int bendLimit = 45;
    float weight = 3;
    bool overideMass = false;
    engine::Vec2 FirstSegmentConnectionAnchor;
    engine::Vec2 LastSegmentConnectionAnchor;
    float overlapFactor = 0;
    std::vector<engine::Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
    bool WithPhysics = true;

    void Fields(engine::FieldVisitor& v) override;

    /// The swipe cut at segment `part` (one of `segmentRBs`; others are logged and ignored).
    void Slice(engine::RigidBody2D* part);
    /// Releases the rope from segment 0 on (its balloon popped).
    void Slice();
    /// The body hung at the rope's end, attached at the rope's start.
    void Attach(engine::RigidBody2D* rb);

    void Start() override;
    void FixedUpdate() override;

private:
    /// Keeps the end segment of a world-hung rope that holds a body within the chain's
    /// length of the anchor (its distance joint, added when missing).
    void HoldWithinReach();
    /// Segment `i`'s object is active.
    bool SegmentActive(int i) const;
    /// Removes segment `k` and the piece on each side of it (only the end side when
    /// `bothSides` is false) that no world anchor holds.
    void Cut(int k, bool bothSides);
    /// Adds segments from `from` on, `step` at a time (+1 towards the end, -1 towards the
    /// start), to `run` until the rope's end or a segment already gone; false when that
    /// side is anchored in the world (`run` is then emptied: the piece stays).
    bool Scan(int from, int step, std::vector<int>& run);
    /// The ball check for a hinge's connected body; `towardsEnd` picks the end segment.
    void BallCheck(engine::RigidBody2D* body, bool towardsEnd);
    /// Deactivates segment `i` and disables its first hinge.
    void RemoveSegment(int i);
    /// Removes the run's segments, with a Rope effect at every third.
    void RemoveRun(const std::vector<int>& run);

    std::vector<int> run_;   // reused by every cut
    engine::Ref<engine::DistanceJoint2D> reach_;   // the end's hold within the rope's length
};

}  // namespace kegloop
