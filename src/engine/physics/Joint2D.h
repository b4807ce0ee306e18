// Joints between the body on the joint's node and `connectedBody`. With no connected body
// the joint holds to a fixed world point (`connectedAnchor` in world units). A joint
// exists in the world while it is enabled on an active node and both bodies are in the
// world; when the connected body leaves the world (deactivated, destroyed) the joint lets
// go, and it comes back with the body. Changing `connectedBody` at run time reconnects.
//
// Anchors: `anchor` is in the joint node's space; `connectedAnchor` in the connected
// body's node space (or the world). With autoConfigureConnectedAnchor the connected
// anchor is placed where `anchor` is when the joint is made.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Joint;

namespace engine {

class PhysicsWorld2D;
class RigidBody2D;
struct JointBuilder;

class Joint2D : public Component {
public:
    ~Joint2D() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The other body, or null (world).
    RigidBody2D* connectedBody() const { return connectedBody_.Get(); }
    /// Reconnects at once. A body that is destroyed is refused with a logged error.
    void SetConnectedBody(RigidBody2D* body);
    /// The body on the joint's own node (null when there is none).
    RigidBody2D* attachedRigidbody() const;
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 a);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on) { autoConfigure_ = on; }
    /// Whether the two joined bodies collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);
    /// True while the joint acts in the world.
    bool InWorld() const { return joint_ != nullptr; }
    /// Reaction force of the last step, newtons.
    Vec2 reactionForce() const;

protected:
    /// Re-creates the joint after a change of its settings.
    void Rebuild();
    b2Joint* joint_ = nullptr;

private:
    friend class PhysicsWorld2D;
    /// Makes the Box2D joint between `b.bodyA` (connected or ground) and `b.bodyB` (own).
    virtual b2Joint* Create(JointBuilder& b) = 0;

    Ref<RigidBody2D> connectedBody_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigure_ = true;
    bool enableCollision_ = false;

    PhysicsWorld2D* world_ = nullptr;
    int32_t index_ = -1;
};

/// A pin joint: the bodies turn about one shared point.
class HingeJoint2D final : public Joint2D {
    ENGINE_COMPONENT(HingeJoint2D)
public:
    void Fields(FieldVisitor& v) override;
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    /// Degrees per second.
    float motorSpeed() const { return motorSpeed_; }
    void SetMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxMotorTorque_; }
    void SetMaxMotorTorque(float t);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    /// Limits in degrees, relative to the angle when the joint was made.
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    void SetLimits(float lowerDegrees, float upperDegrees);
    /// Own body's angle relative to the connected one since the joint was made, degrees.
    float jointAngle() const;
    /// Degrees per second.
    float jointSpeed() const;

private:
    b2Joint* Create(JointBuilder& b) override;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
    bool useLimits_ = false;
    float lowerAngle_ = 0;
    float upperAngle_ = 359;
};

/// Keeps the anchors at `distance` (or at most that far with maxDistanceOnly).
class DistanceJoint2D final : public Joint2D {
    ENGINE_COMPONENT(DistanceJoint2D)
public:
    /// The connected anchor defaults to the connected body's origin (not auto-configured),
    /// so the distance is measured from the anchor to that body.
    DistanceJoint2D() { SetAutoConfigureConnectedAnchor(false); }
    void Fields(FieldVisitor& v) override;
    float distance() const { return distance_; }
    void SetDistance(float d);
    /// With it the distance is taken from the anchors when the joint is made.
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on) { autoConfigureDistance_ = on; }
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool on);

private:
    b2Joint* Create(JointBuilder& b) override;
    float distance_ = 1;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace engine
