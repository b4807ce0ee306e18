// The scene's 2D physics world (a SceneSystem: `scene.System<PhysicsWorld2D>()`). It owns
// the Box2D world and, in each fixed step:
//   1. teleports bodies whose nodes were moved, refilters colliders whose layer changed,
//      applies kinematic moves and effector forces;
//   2. steps Box2D (contacts are only recorded in its callbacks: the world is locked);
//   3. writes the poses of moved bodies back to their nodes;
//   4. delivers the recorded messages: collision and trigger enter/exit in the order they
//      happened, then trigger stay for every overlapping pair (also in the step it
//      entered). Messages go per pair of colliders, however many pieces touch.
// Box2D makes no contacts between two bodies that are both static or kinematic, so such
// pairs never meet and never trigger; at least one must be dynamic.
// Messages go to every component on the collider's node and on its body's node (when
// that is another node) while the node is active; disabled components get them too, so
// that a message can switch one on. Receivers may destroy or deactivate
// anything: each call first checks that receiver and both colliders still live. Taking a
// collider out of the world outside the step (disable, deactivate) sends its exit
// messages at once.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class b2Joint;

namespace engine {

class RigidBody2D;
class Collider2D;
class Joint2D;
class PointEffector2D;

class PhysicsWorld2D final : public SceneSystem {
public:
    explicit PhysicsWorld2D(Scene& scene);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void FixedStep(float dt) override;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;

    // Queries (see Physics2D) --------------------------------------------------------------
    int Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::span<RaycastHit2D> results);
    int OverlapCircle(Vec2 center, float radius, uint32_t mask, std::span<Collider2D*> results);
    int OverlapPoint(Vec2 point, uint32_t mask, std::span<Collider2D*> results);
    int OverlapCollider(const Collider2D& collider, uint32_t mask, std::span<Collider2D*> results);

    /// Bodies, colliders and joints in the world now (for tests and debugging).
    int BodyCount() const { return int(bodies_.size()); }
    int ColliderCount() const { return int(colliders_.size()); }
    int JointCount() const;
    Scene& scene() const { return *scene_; }

    /// Moves everything into a fresh Box2D world in scene order (from inside a step: before
    /// the next one), so what follows does not hang on what was in the world before.
    void StartFresh();

    /// Farthest from the origin a body or a collider may start, in world units: past it
    /// Box2D's bounds and poses overflow.
    static constexpr float kMaxDistance = 1e6f;
    /// Why a body or collider at `position` cannot start there ("" when it can).
    static std::string PositionProblem(Vec3 position);

    /// The world a component of `scene` uses.
    static PhysicsWorld2D& Of(Scene& scene) { return scene.System<PhysicsWorld2D>(); }

private:
    friend class RigidBody2D;
    friend class Collider2D;
    friend class Joint2D;
    friend class PointEffector2D;
    struct Callbacks;
    struct Event;
    struct TriggerPair;
    struct RayHit {  // scratch of the ray cast: every fixture hit, sorted afterwards
        Collider2D* collider;
        Vec2 point, normal;
        float fraction;
    };

    void AddBody(RigidBody2D& rb);
    void RemoveBody(RigidBody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AttachCollider(Collider2D& c);   // to its nearest body, or its own static body
    void DetachCollider(Collider2D& c);   // fixtures (and its own body) out of the world
    void RebuildCollider(Collider2D& c);
    void AddJoint(Joint2D& j);
    void RemoveJoint(Joint2D& j);
    void CreateJoint(Joint2D& j);
    void DestroyJoint(Joint2D& j);
    void AddEffector(PointEffector2D& e);
    void RemoveEffector(PointEffector2D& e);

    void SyncFromNodes();
    void ApplyMoves(float dt);
    void ApplyEffectors();
    void FinishMoves();
    void WriteBackPoses();
    void QueueStays();
    void Deliver();
    void DeliverIfIdle();
    void DeliverEvent(const Event& e);
    void Send(const Event& e, Collider2D& self, Collider2D& other, bool selfIsA);
    /// Places the node at a world pose; returns its new chain hash.
    uint64_t WritePose(Node& n, Vec2 pos, float degrees);
    bool Locked() const;
    void Rebuild();  // see StartFresh (PhysicsRebuild.cpp)

    Scene* scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Callbacks> callbacks_;
    b2Body* ground_ = nullptr;                  // anchor of joints without a connected body
    std::vector<RigidBody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<PointEffector2D*> effectors_;
    std::vector<Event> events_;
    std::vector<TriggerPair> triggerPairs_;     // overlapping trigger pairs (one per collider pair)
    std::vector<TriggerPair> touchingPairs_;    // touching pairs of colliders made of several pieces
    std::vector<ObjectId> receivers_;           // scratch of one delivery
    std::vector<RayHit> rayHits_;               // scratch of one ray cast
    std::vector<b2Body*> effectorBodies_;       // scratch of one effector pass
    uint32_t nextPairSerial_ = 1;
    uint32_t matrixVersion_ = 0;
    bool stepping_ = false;
    bool freshPending_ = false;
    bool delivering_ = false;
    float lastDt_ = 0.02f;

    // Pose write-back cache: the inverse world transform of the last parent node.
    const Node* cacheParent_ = nullptr;
    uint64_t cacheHash_ = 0;
    Affine2 cacheInverse_;
    float cacheRotation_ = 0;
};

}  // namespace engine
