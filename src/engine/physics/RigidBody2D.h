// A 2D rigid body on a node. Its Box2D body exists while the component is enabled on an
// active node (made in OnEnable, removed in OnDisable); colliders on the node and below
// attach to the nearest body above them.
//
// Angles are degrees here and radians inside Box2D; rotation is not wrapped. Settings
// made while the body is out of the world are kept and applied when it comes back.
// Moving the node teleports the body before the next step; after each step the body's
// pose is written back to the node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

class RigidBody2D : public Component {
    ENGINE_COMPONENT(RigidBody2D)
public:
    ~RigidBody2D() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Settings ---------------------------------------------------------------------------
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    /// True: kinematic; false: dynamic.
    void SetIsKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    /// A body that is not simulated keeps its pose and velocity and touches nothing.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    /// Mass in kilograms: the set value, or the colliders' area × density with useAutoMass.
    float mass() const;
    void SetMass(float kg);
    /// Heaviest body the physics weighs (kilograms): past it inertia and impulses overflow.
    static constexpr float kMaxMass = 1e6f;
    /// Why `kg` cannot be a body's mass ("" when it can): what the content check refuses.
    static std::string MassProblem(float kg);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Linear damping, 1/s.
    float drag() const { return drag_; }
    void SetDrag(float d);
    /// Angular damping, 1/s.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void SetSleepMode(RigidbodySleepMode2D mode);

    // State ------------------------------------------------------------------------------
    /// World position of the body's origin (its node), world units.
    Vec2 position() const;
    /// Teleports the body (and its node) at once.
    void SetPosition(Vec2 p);
    /// World rotation in degrees, not wrapped.
    float rotation() const;
    void SetRotation(float degrees);
    /// World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 worldCenterOfMass() const;
    /// Rotational inertia about the centre of mass, kg·m².
    float inertia() const;
    /// Velocity of the body at a world point.
    Vec2 GetPointVelocity(Vec2 worldPoint) const;
    Vec2 GetPoint(Vec2 worldPoint) const;          // world → body-local
    Vec2 GetRelativePoint(Vec2 localPoint) const;  // body-local → world

    // Motion -----------------------------------------------------------------------------
    /// Reaches `p` during the next step, pushing what it meets (for kinematic bodies).
    void MovePosition(Vec2 p);
    /// Reaches `degrees` during the next step.
    void MoveRotation(float degrees);
    /// Force in newtons (continuous, this step) or an impulse in N·s (at once).
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in N·m (or an angular impulse in N·m·s).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    /// True while the body is in the world.
    bool InWorld() const { return body_ != nullptr; }
    /// The colliders attached now.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

private:
    friend class PhysicsWorld2D;
    friend class Collider2D;
    friend class Joint2D;
    void ApplyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool useAutoMass_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;

    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
    int32_t index_ = -1;                 // slot in the world's body list
    std::vector<Collider2D*> colliders_;
    Vec2 keptVelocity_;                  // velocity while out of the world
    float keptAngularVelocity_ = 0;      // degrees per second
    bool movePending_ = false, rotatePending_ = false;
    Vec2 moveTarget_;
    float rotateTarget_ = 0;             // radians
    Vec2 restoreVelocity_;               // velocity to restore after a kinematic move
    float restoreAngular_ = 0;
    bool restoreLinear_ = false, restoreAngularPending_ = false;
    uint64_t chainHash_ = 0;             // node chain state when the pose was last synced
    Vec2 writtenPos_;
    float writtenAngle_ = 0;
};

}  // namespace engine
