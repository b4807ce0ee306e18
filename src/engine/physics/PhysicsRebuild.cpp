// A fresh Box2D world with what the scene has in it now. Box2D's internal order (its body
// and contact lists, the broad-phase tree's free slots) follows what came and went before,
// and that order changes a simulation slightly: a level played after others could end a
// frame apart from the same level played first. Bodies, colliders, joints and effectors
// are taken out and put back in scene order, so the same scene gives the same world.
#include <algorithm>
#include <utility>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

// Where a component sits in the scene: sibling indices from the root, then its place on
// its node. Sorting by it gives the order of a walk of the tree.
std::vector<int> ScenePlace(const Component& c) {
    std::vector<int> key;
    const Node& n = c.node();
    int at = 0;
    for (auto& comp : n.components()) {
        if (comp.get() == &c) break;
        ++at;
    }
    key.push_back(at);
    for (const Node* p = &n; p->parent(); p = p->parent()) key.push_back(p->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

template <typename T>
std::vector<T*> InSceneOrder(const std::vector<T*>& list) {
    std::vector<std::pair<std::vector<int>, T*>> keyed;
    keyed.reserve(list.size());
    for (T* x : list) keyed.emplace_back(ScenePlace(*x), x);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    out.reserve(keyed.size());
    for (auto& [key, x] : keyed) out.push_back(x);
    return out;
}

}  // namespace

void PhysicsWorld2D::StartFresh() {
    if (stepping_ || delivering_ || world_->IsLocked()) freshPending_ = true;  // once the step is over
    else Rebuild();
}

void PhysicsWorld2D::Rebuild() {
    freshPending_ = false;
    std::vector<RigidBody2D*> bodies = InSceneOrder(bodies_);
    std::vector<Collider2D*> colliders = InSceneOrder(colliders_);
    std::vector<Joint2D*> joints = InSceneOrder(joints_);
    // Kinematic moves asked for this step survive the move to the new world.
    struct Move {
        bool move, rotate;
        Vec2 target;
        float angle;
    };
    std::vector<Move> moves;
    for (RigidBody2D* rb : bodies)
        moves.push_back({rb->movePending_, rb->rotatePending_, rb->moveTarget_, rb->rotateTarget_});

    for (Joint2D* j : joints) RemoveJoint(*j);
    for (Collider2D* c : colliders) RemoveCollider(*c);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) RemoveBody(**it);  // children first
    triggerPairs_.clear();
    touchingPairs_.clear();
    events_.clear();
    nextPairSerial_ = 1;

    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    b2Vec2 gravity = world_->GetGravity();
    world_ = std::make_unique<b2World>(gravity);
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    world_->SetDestructionListener(callbacks_.get());
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);

    for (size_t i = 0; i < bodies.size(); ++i) {
        RigidBody2D* rb = bodies[i];
        AddBody(*rb);
        rb->movePending_ = moves[i].move;
        rb->rotatePending_ = moves[i].rotate;
        rb->moveTarget_ = moves[i].target;
        rb->rotateTarget_ = moves[i].angle;
    }
    for (Collider2D* c : colliders) AddCollider(*c);
    for (Joint2D* j : joints) AddJoint(*j);
    effectors_ = InSceneOrder(effectors_);
    for (size_t i = 0; i < effectors_.size(); ++i) effectors_[i]->index_ = int32_t(i);
}

}  // namespace engine
