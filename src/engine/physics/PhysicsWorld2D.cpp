/*
 * Keeps a Box2D world and the scene's nodes in agreement. Components register here and get bodies,
 * fixtures and joints; a collider goes on the nearest body at or above its node, or on a static
 * body of its own, and a joint waits until both of its bodies exist. Each fixed step carries node
 * changes into Box2D, applies requested moves and effectors, steps, writes poses back to the nodes
 * and then delivers messages. Chain hashes and the last written poses tell changes made by the
 * game from those made by the step. Bodies and fixtures must not change while Box2D is stepping.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {
bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace


PhysicsWorld2D::PhysicsWorld2D(Scene& scene) : scene_(&scene) {
    world_ = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    callbacks_ = std::make_unique<Callbacks>(*this);
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    world_->SetDestructionListener(callbacks_.get());
    // A default definition is a static body at the origin. Joints without a connected body are
    // tied to it, and there its local points equal world points.
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
    events_.reserve(256);
    triggerPairs_.reserve(64);
    touchingPairs_.reserve(64);
    receivers_.reserve(32);
    effectorBodies_.reserve(32);
    rayHits_.reserve(64);
    matrixVersion_ = Physics2D::LayerMatrixVersion();
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components normally leave before the world; any that did not lose their handles here.
    for (RigidBody2D* rb : bodies_) {
        // Components that outlive the world must not keep pointers into it, so each list is walked
        // and its handles are emptied before the Box2D world is freed.
        rb->body_ = nullptr;
        rb->world_ = nullptr;
        rb->colliders_.clear();
    }
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
        c->world_ = nullptr;
        c->registered_ = false;
    }
    for (Joint2D* j : joints_) {
        j->joint_ = nullptr;
        j->world_ = nullptr;
    }
    for (PointEffector2D* e : effectors_) e->world_ = nullptr;
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
}

std::string PhysicsWorld2D::PositionProblem(Vec3 p) {
    // Written as "within the limit" so that NaN, which fails every comparison, counts as a problem
    // too. Each axis is tested by itself, and an empty string means the position is fine.
    if (std::fabs(p.x) <= kMaxDistance && std::fabs(p.y) <= kMaxDistance) return "";
    std::ostringstream s;
    s << "the node lies at (" << p.x << ", " << p.y << "), farther than " << kMaxDistance
      << " units from the origin for the physics";
    return s.str();
}

Vec2 PhysicsWorld2D::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld2D::SetGravity(Vec2 g) {
    if (!Mathf::IsFinite(g)) {
        Log::Error("Physics2D: gravity must be finite; it stays (", gravity().x, ", ", gravity().y, ")");
        return;
    }
    world_->SetGravity(ToB2(g));
    // A sleeping body is not simulated and would ignore the new gravity until something else woke
    // it.
    for (RigidBody2D* rb : bodies_) rb->body_->SetAwake(true);
}

int PhysicsWorld2D::JointCount() const { return world_->GetJointCount(); }

// A guard for methods that change the world: true means the caller must return without touching
// anything, and the error is already logged.
bool PhysicsWorld2D::Locked() const {
    if (!world_->IsLocked()) return false;
    Log::Error("Physics2D: the world is changed from inside its own step; the change is skipped");
    return true;
}

// Bodies -----------------------------------------------------------------------------------

namespace {

// The search starts at the node itself. A body that is not in the world is passed over, so a
// collider below it falls to the next one further up.
RigidBody2D* NearestBody(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        for (auto& comp : p->components())
            if (auto* rb = dynamic_cast<RigidBody2D*>(comp.get()); rb && rb->InWorld()) return rb;
    return nullptr;
}

}  // namespace

// Makes the Box2D body first, then takes over colliders below it, and last makes the joints that
// were waiting, so that joints find a body with its shapes and mass in place.
void PhysicsWorld2D::AddBody(RigidBody2D& rb) {
    if (rb.body_ || Locked()) return;
    Node& n = rb.node();
    Vec3 p = n.position();
    float deg = n.rotation();
    if (!Mathf::IsFinite(p) || !std::isfinite(deg)) {
        Log::Error("RigidBody2D on '", n.name(), "': the node's pose is not finite; the body starts at the origin");
        p = {};
        deg = 0;
    } else if (std::string why = PositionProblem(p); !why.empty()) {
        Log::Error("RigidBody2D on '", n.name(), "': ", why, "; the body starts at the origin");
        p = {};
    }
    b2BodyDef def;
    def.type = ToB2(rb.bodyType_);
    def.position = ToB2(p.xy());
    def.angle = deg * kDeg2Rad;
    // The velocity saved by RemoveBody comes back here, so switching a body off and on keeps its
    // motion. Angular velocity is stored in degrees per second and Box2D wants radians.
    def.linearVelocity = ToB2(rb.keptVelocity_);
    def.angularVelocity = rb.keptAngularVelocity_ * kDeg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.bullet = rb.collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.allowSleep = rb.sleepMode_ != RigidbodySleepMode2D::NeverSleep;
    def.awake = rb.sleepMode_ != RigidbodySleepMode2D::StartAsleep;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.world_ = this;
    rb.index_ = int32_t(bodies_.size());
    bodies_.push_back(&rb);
    // Recording the hash and pose makes the next SyncFromNodes see no change. After a refused pose
    // this also means that the body stays at the origin until something on the node's chain
    // changes.
    rb.chainHash_ = ChainHash(&n);
    rb.writtenPos_ = p.xy();
    rb.writtenAngle_ = def.angle;

    // Colliders below that stood on their own (or on a body further up) move to this one.
    auto adopt = [&](auto& self, Node& at) -> void {
        if (!at.activeInHierarchy()) return;
        for (auto& comp : at.components())
            if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->registered_ && c->body_ != &rb && NearestBody(c->node()) == &rb) {
                // Only colliders whose nearest body is now this one get here; those with a closer
                // body of their own keep it. Detaching also destroys the static body a lone
                // collider stood on.
                DetachCollider(*c);
                AttachCollider(*c);
            }
        for (auto& child : at.children()) self(self, *child);
    };
    adopt(adopt, n);
    rb.ApplyMass();

    // Joints on this node, or waiting for this body, can be made now.
    for (size_t i = 0; i < joints_.size(); ++i) {
        Joint2D* j = joints_[i];
        // Covers both ends: a joint on this node, and a joint elsewhere that names this body as
        // its connected one. CreateJoint returns quietly if the other end is still missing.
        if (!j->joint_ && (&j->node() == &n || j->connectedBody_.Id() == rb.Id())) CreateJoint(*j);
    }
    DeliverIfIdle();
}

void PhysicsWorld2D::RemoveBody(RigidBody2D& rb) {
    if (!rb.body_ || Locked()) return;
    b2Body* body = rb.body_;
    rb.keptVelocity_ = FromB2(body->GetLinearVelocity());
    rb.keptAngularVelocity_ = body->GetAngularVelocity() * kRad2Deg;
    std::vector<Collider2D*> attached;
    // The list is moved out before the body goes, because the same colliders are attached
    // elsewhere further down and the body must not go on listing them.
    attached.swap(rb.colliders_);
    world_->DestroyBody(body);  // ends its contacts (exit messages) and its joints
    for (Collider2D* c : attached) {
        c->fixtures_.clear();  // they went with the body
        c->body_ = nullptr;
    }
    // Must be cleared before the colliders are attached again, or new fixtures could be asked of
    // the destroyed body.
    rb.body_ = nullptr;
    // Requested moves are dropped with the body, which is why Rebuild saves them and puts them
    // back itself.
    rb.movePending_ = rb.rotatePending_ = false;
    // The list keeps its order (parents before children, as they were enabled), so poses
    // written back after a step reach a parent's node before its children's.
    if (rb.index_ >= 0 && size_t(rb.index_) < bodies_.size() && bodies_[size_t(rb.index_)] == &rb) {
        // Taking index 1 out of [A, B, C] leaves [A, C] and C's index goes from 2 to 1.
        bodies_.erase(bodies_.begin() + rb.index_);
        for (size_t i = size_t(rb.index_); i < bodies_.size(); ++i) bodies_[i]->index_ = int32_t(i);
    }
    rb.index_ = -1;
    // Colliders that stay (the body alone was switched off) stand on what is left above.
    for (Collider2D* c : attached)
        if (c->registered_ && ChainActive(c->node())) AttachCollider(*c);
    DeliverIfIdle();
}

// Colliders --------------------------------------------------------------------------------

void PhysicsWorld2D::AddCollider(Collider2D& c) {
    if (c.registered_ || Locked()) return;
    // Registration comes before the shapes are built and holds even if none can be made, so the
    // collider stays listed and can be rebuilt later.
    c.registered_ = true;
    c.world_ = this;
    c.index_ = int32_t(colliders_.size());
    colliders_.push_back(&c);
    AttachCollider(c);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
    if (!c.registered_ || Locked()) return;
    DetachCollider(c);
    if (c.index_ >= 0 && size_t(c.index_) < colliders_.size() && colliders_[size_t(c.index_)] == &c) {
        // The last entry fills the gap, so order is not kept: taking B out of [A, B, C, D] leaves
        // [A, D, C]. If the collider is itself the last one, it is copied onto itself and popped.
        colliders_[size_t(c.index_)] = colliders_.back();
        colliders_[size_t(c.index_)]->index_ = c.index_;
        colliders_.pop_back();
    }
    c.index_ = -1;
    c.registered_ = false;
    DeliverIfIdle();
}

// Builds the fixtures and records what they were built from. It expects a collider with no
// fixtures and no body of its own, so one that is already attached must go through DetachCollider
// first.
void PhysicsWorld2D::AttachCollider(Collider2D& c) {
    Node& cn = c.node();
    RigidBody2D* rb = NearestBody(cn);
    Affine2 world = cn.LocalToWorld();
    b2Body* body;
    if (rb) {
        body = rb->body_;
    } else {
        b2BodyDef def;
        b2Transform frame = NodeFrame(cn);
        if (!Finite(frame.p) || !std::isfinite(frame.q.s)) {
            Log::Error(c.TypeName(), " on '", cn.name(), "': the node's pose is not finite; the collider is left out");
            return;
        }
        if (std::string why = PositionProblem({frame.p.x, frame.p.y, 0}); !why.empty()) {
            Log::Error(c.TypeName(), " on '", cn.name(), "': ", why, "; the collider is left out");
            return;
        }
        def.position = frame.p;
        def.angle = cn.rotation() * kDeg2Rad;
        // Zero marks a body with no RigidBody2D behind it.
        def.userData.pointer = 0;
        body = c.ownBody_ = world_->CreateBody(&def);
    }
    // The shape's mapping: node space → world → body frame.
    const b2Transform& xf = body->GetTransform();
    // Box2D bodies have no scale, so the node's scale is baked into the shape points. For a body
    // at (10, 0) and a collider node at (12, 0) with scale 2, both unrotated, the point (1, 0)
    // maps to (14, 0) in the world and to (4, 0) in the body's frame.
    Affine2 frame{xf.q.c, xf.q.s, -xf.q.s, xf.q.c, xf.p.x, xf.p.y};
    c.layer_ = cn.layer();
    ShapeBuilder builder{body, c, frame.Inverse() * world, b2FixtureDef(), c.fixtures_};
    builder.def.density = c.density_;
    builder.def.friction = c.friction_;
    builder.def.restitution = c.bounciness_;
    builder.def.isSensor = c.isTrigger_;
    builder.def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.BuildShapes(builder);
    c.body_ = rb;
    if (rb) {
        rb->colliders_.push_back(&c);
        rb->ApplyMass();
    } else if (c.fixtures_.empty()) {
        // A lone static body without fixtures serves nothing and is dropped. With a RigidBody2D
        // the collider stays on its list even when it has no fixtures.
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    Vec3 s = cn.lossyScale();
    // SyncFromNodes compares the node with these values to decide whether the fixtures still fit.
    c.builtScale_ = s.xy();
    c.nodeVersion_ = cn.transformVersion();
    c.chainHash_ = ChainHash(&cn);
}

void PhysicsWorld2D::DetachCollider(Collider2D& c) {
    if (RigidBody2D* rb = c.body_) {
        auto& list = rb->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    }
    // Fixtures go before the lone body: destroying that body first would free them and leave these
    // pointers dangling.
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);  // ends its contacts
    c.fixtures_.clear();
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    RigidBody2D* rb = c.body_;
    c.body_ = nullptr;
    // The mass is worked out again without this collider, provided that the body still exists.
    if (rb && rb->body_) rb->ApplyMass();
}

void PhysicsWorld2D::RebuildCollider(Collider2D& c) {
    if (!c.registered_ || Locked()) return;
    DetachCollider(c);
    AttachCollider(c);
    DeliverIfIdle();
}

// Joints -----------------------------------------------------------------------------------

void PhysicsWorld2D::AddJoint(Joint2D& j) {
    // The index doubles as the mark of registration. A joint is listed even when CreateJoint
    // cannot make it yet, and AddBody tries again from that list.
    if (j.index_ >= 0) return;
    j.world_ = this;
    j.index_ = int32_t(joints_.size());
    joints_.push_back(&j);
    CreateJoint(j);
}

void PhysicsWorld2D::RemoveJoint(Joint2D& j) {
    DestroyJoint(j);
    if (j.index_ >= 0 && size_t(j.index_) < joints_.size() && joints_[size_t(j.index_)] == &j) {
        joints_[size_t(j.index_)] = joints_.back();
        joints_[size_t(j.index_)]->index_ = j.index_;
        joints_.pop_back();
    }
    j.index_ = -1;
}

void PhysicsWorld2D::CreateJoint(Joint2D& j) {
    if (j.joint_ || Locked()) return;
    Node& n = j.node();
    RigidBody2D* own = n.GetComponent<RigidBody2D>();
    if (!own) {
        Log::Error(j.TypeName(), " on '", n.name(), "': the node has no RigidBody2D; the joint does nothing");
        return;
    }
    if (!own->body_) return;  // it joins when its body enters the world
    b2Body* bodyA = ground_;
    RigidBody2D* other = nullptr;
    // A connected body that was never set means the ground. One that was set but is gone or out of
    // the world makes the joint wait instead of tying it to the ground.
    if (j.connectedBody_.WasSet()) {
        other = j.connectedBody_.Get();
        if (!other || other->IsDestroying() || !other->body_) return;  // until the body is back
        if (other == own) {
            Log::Error(j.TypeName(), " on '", n.name(), "': connected to its own body; the joint does nothing");
            return;
        }
        bodyA = other->body_;
    }
    b2Body* bodyB = own->body_;
    Vec3 s = n.lossyScale();
    // The anchor is in node units and the body frame has no scale, so scale is applied by hand:
    // anchor (1, 0) with scale 2 on an unrotated body at (5, 0) gives (7, 0).
    b2Vec2 worldB = b2Mul(bodyB->GetTransform(), b2Vec2(j.anchor_.x * s.x, j.anchor_.y * s.y));
    b2Vec2 worldA;
    if (j.autoConfigure_) {
        // Both anchors start at the same world point. The matching connected anchor is written
        // back in the other node's units, with 0 on an axis whose scale is 0 to avoid a division
        // by zero.
        worldA = worldB;
        if (other) {
            Vec3 os = other->node().lossyScale();
            b2Vec2 l = bodyA->GetLocalPoint(worldA);
            j.connectedAnchor_ = {os.x != 0 ? l.x / os.x : 0, os.y != 0 ? l.y / os.y : 0};
        } else {
            j.connectedAnchor_ = FromB2(worldA);
        }
    } else if (other) {
        Vec3 os = other->node().lossyScale();
        worldA = b2Mul(bodyA->GetTransform(), b2Vec2(j.connectedAnchor_.x * os.x, j.connectedAnchor_.y * os.y));
    } else {
        // Without a connected body the connected anchor is already a world point.
        worldA = ToB2(j.connectedAnchor_);
    }
    if (!Finite(worldA) || !Finite(worldB)) {
        Log::Error(j.TypeName(), " on '", n.name(), "': an anchor is not finite; the joint does nothing");
        return;
    }
    JointBuilder b{world_.get(), bodyA, bodyB, worldA, worldB, j.enableCollision_, reinterpret_cast<uintptr_t>(&j)};
    j.joint_ = j.Create(b);
}

void PhysicsWorld2D::DestroyJoint(Joint2D& j) {
    if (!j.joint_ || Locked()) return;
    world_->DestroyJoint(j.joint_);
    j.joint_ = nullptr;
}


// The step -----------------------------------------------------------------------------------

void PhysicsWorld2D::FixedStep(float dt) {
    // Written this way the test also refuses NaN. ApplyMoves divides by dt, so zero must not get
    // through.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    lastDt_ = dt;
    // A rebuild asked for during a step or a delivery happens here, before any list is walked.
    if (freshPending_) Rebuild();
    SyncFromNodes();
    ApplyMoves(dt);
    ApplyEffectors();
    // StartFresh looks at this flag and postpones its rebuild while it is set.
    stepping_ = true;
    world_->Step(dt, velocityIterations, positionIterations);
    stepping_ = false;
    // Has to run before the poses are written back, so that nodes receive the exact target of a
    // kinematic move. Messages go out last, when the nodes already show the new poses.
    FinishMoves();
    WriteBackPoses();
    QueueStays();
    Deliver();
}

void PhysicsWorld2D::SyncFromNodes() {
    if (matrixVersion_ != Physics2D::LayerMatrixVersion()) {
        matrixVersion_ = Physics2D::LayerMatrixVersion();
        // Refilter makes Box2D ask the contact filter again for pairs that already touch; without
        // it they would keep the answer given under the old layer matrix.
        for (Collider2D* c : colliders_)
            for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    // Shapes to rebuild are gathered first: rebuilding reorders the lists walked here.
    std::vector<Collider2D*> rebuildList;
    auto markRebuild = [&](Collider2D* c) { rebuildList.push_back(c); };
    // Nothing writes nodes here, so siblings can share their parent's hash.
    const Node* lastParent = nullptr;
    uint64_t lastParentHash = 0;
    for (RigidBody2D* rb : bodies_) {
        Node& n = rb->node();
        const Node* parent = n.parent();
        // A null parent goes through ChainHash each time, which costs nothing as it just returns
        // the seed.
        if (parent != lastParent || !lastParent) {
            lastParent = parent;
            lastParentHash = ChainHash(parent);
        }
        uint64_t h = ChainStep(lastParentHash, &n);
        if (h == rb->chainHash_) continue;
        // Stored before the pose is checked, so a bad pose is logged once per change and not on
        // every step.
        rb->chainHash_ = h;
        Vec3 p = n.position();
        float angle = n.rotation() * kDeg2Rad;
        if (!Mathf::IsFinite(p) || !std::isfinite(angle)) {
            Log::Error("RigidBody2D on '", n.name(), "': the node was moved to a position that is not finite; the body stays where it was");
            continue;
        }
        // The hash also changes when only scale changed, or when a parent's change left this pose
        // as it was. Comparing with the last written pose avoids placing the body again for
        // nothing.
        if (p.x != rb->writtenPos_.x || p.y != rb->writtenPos_.y || angle != rb->writtenAngle_) {
            rb->body_->SetTransform(ToB2(p.xy()), angle);
            rb->writtenPos_ = p.xy();
            rb->writtenAngle_ = angle;
        }
        Vec2 s = n.lossyScale().xy();
        // Moving the node moves the body and its shapes with it, so colliders on the body's own
        // node need new shapes only for a new scale. Those on nodes below are handled in the next
        // loop, so no collider is marked twice.
        for (Collider2D* c : rb->colliders_)
            if (&c->node() == &n && !(c->builtScale_ == s)) markRebuild(c);
    }
    for (Collider2D* c : colliders_) {
        Node& cn = c->node();
        if (cn.layer() != c->layer_) {
            c->layer_ = cn.layer();
            for (b2Fixture* f : c->fixtures_) f->Refilter();
        }
        // A lone collider follows its node by moving its static body. Only a new scale needs new
        // fixtures.
        if (c->ownBody_) {
            const Node* parent = cn.parent();
            if (parent != lastParent || !lastParent) {
                lastParent = parent;
                lastParentHash = ChainHash(parent);
            }
            uint64_t h = ChainStep(lastParentHash, &cn);
            if (h == c->chainHash_) continue;
            c->chainHash_ = h;
            if (!(cn.lossyScale().xy() == c->builtScale_)) {
                markRebuild(c);
                continue;
            }
            b2Transform frame = NodeFrame(cn);
            float angle = cn.rotation() * kDeg2Rad;
            if (!Finite(frame.p) || !std::isfinite(angle)) {
                Log::Error(c->TypeName(), " on '", cn.name(), "': the node was moved to a position that is not finite; the collider stays where it was");
                continue;
            }
            c->ownBody_->SetTransform(frame.p, angle);
        } else if (c->body_ && &cn != &c->body_->node() && cn.transformVersion() != c->nodeVersion_) {
            markRebuild(c);  // a collider below its body's node moved against the body
        }
    }
    for (Collider2D* c : rebuildList) RebuildCollider(*c);
}

// Turns requested moves into velocities for one step, so that the body travels to its target and
// meets what is in the way. FinishMoves undoes this after the step and clears the requests.
void PhysicsWorld2D::ApplyMoves(float dt) {
    for (RigidBody2D* rb : bodies_) {
        if (!rb->movePending_ && !rb->rotatePending_) continue;
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody) {
            // A static body cannot move through velocity: it is placed.
            b->SetTransform(rb->movePending_ ? ToB2(rb->moveTarget_) : b->GetPosition(),
                            rb->rotatePending_ ? rb->rotateTarget_ : b->GetAngle());
            continue;
        }
        if (rb->movePending_) {
            rb->restoreVelocity_ = FromB2(b->GetLinearVelocity());
            rb->restoreLinear_ = true;
            // From (0, 0) to (1, 0) with dt 0.02 the velocity is (50, 0), which covers the
            // distance in exactly this step. The body's own velocity was saved just above.
            b->SetLinearVelocity(1.0f / dt * (ToB2(rb->moveTarget_) - b->GetPosition()));
        }
        if (rb->rotatePending_) {
            rb->restoreAngular_ = b->GetAngularVelocity();
            rb->restoreAngularPending_ = true;
            b->SetAngularVelocity((rb->rotateTarget_ - b->GetAngle()) / dt);
        }
        // A target equal to the present pose gives zero velocity, and setting that does not wake a
        // body.
        b->SetAwake(true);
    }
}

void PhysicsWorld2D::FinishMoves() {
    for (RigidBody2D* rb : bodies_) {
        if (!rb->movePending_ && !rb->rotatePending_) continue;
        b2Body* b = rb->body_;
        // Dynamic bodies are not placed: they stay where the solver left them, which may be short
        // of the target if something blocked the way.
        if (b->GetType() == b2_kinematicBody) {
            // Kinematic moves end exactly on their target (no rounding drift over many steps).
            b->SetTransform(rb->movePending_ ? ToB2(rb->moveTarget_) : b->GetPosition(),
                            rb->rotatePending_ ? rb->rotateTarget_ : b->GetAngle());
        }
        // The velocity used for the move was only a means to reach the target; without this the
        // body would fly on at that speed.
        if (rb->restoreLinear_) b->SetLinearVelocity(ToB2(rb->restoreVelocity_));
        if (rb->restoreAngularPending_) b->SetAngularVelocity(rb->restoreAngular_);
        rb->movePending_ = rb->rotatePending_ = false;
        rb->restoreLinear_ = rb->restoreAngularPending_ = false;
    }
}


void PhysicsWorld2D::WriteBackPoses() {
    // The cached parent may be gone since the last step, so its pointer is not carried over.
    cacheParent_ = nullptr;
    for (RigidBody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        // The step does not move static or disabled bodies, so their nodes are left alone.
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        const b2Vec2& p = b->GetPosition();
        float angle = b->GetAngle();
        // Resting bodies leave their nodes untouched, so transform versions do not grow and the
        // next sync skips them by hash.
        if (p.x == rb->writtenPos_.x && p.y == rb->writtenPos_.y && angle == rb->writtenAngle_) continue;
        if (!Finite(p) || !std::isfinite(angle)) {
            Log::Error("RigidBody2D on '", rb->node().name(), "': the step gave a pose that is not finite; the body is put back");
            // Back to the last good pose with no motion, so the bad velocity does not carry into
            // the next step.
            b->SetTransform(ToB2(rb->writtenPos_), rb->writtenAngle_);
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAngularVelocity(0);
            continue;
        }
        // Keeping the hash of the pose just written stops SyncFromNodes from taking it for a move
        // made by the game.
        rb->chainHash_ = WritePose(rb->node(), FromB2(p), angle * kRad2Deg);
        rb->writtenPos_ = FromB2(p);
        rb->writtenAngle_ = angle;
    }
}

// Converts a world pose to the parent's space, keeps the node's own z and returns the node's new
// chain hash. The inverse of the parent's matrix is cached, so siblings written one after another
// share it.
uint64_t PhysicsWorld2D::WritePose(Node& n, Vec2 pos, float degrees) {
    Node* parent = n.parent();
    float z = n.localPosition().z;
    if (!parent) {
        n.SetLocalPosition({pos.x, pos.y, z});
        n.SetLocalRotation(degrees);
        return ChainStep(kChainSeed, &n);
    }
    uint64_t h = ChainHash(parent);
    // The pointer alone is not enough: the parent may have been moved since the cache was filled,
    // and its hash shows that.
    if (parent != cacheParent_ || h != cacheHash_) {
        cacheParent_ = parent;
        cacheHash_ = h;
        cacheInverse_ = parent->LocalToWorld().Inverse();
        cacheRotation_ = parent->rotation();
    }
    // With an unrotated parent at (10, 0) and scale 2, the world point (14, 0) becomes (2, 0).
    // Rotation is a plain difference: 90 degrees under a parent at 30 is stored as 60.
    Vec2 local = cacheInverse_.Apply(pos);
    n.SetLocalPosition({local.x, local.y, z});
    n.SetLocalRotation(degrees - cacheRotation_);
    // Taken after both setters, because the hash includes the transform version they change.
    return ChainStep(h, &n);
}


}  // namespace engine
