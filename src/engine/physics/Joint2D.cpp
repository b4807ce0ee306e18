/*
 * Implements the joint components: each keeps its settings in plain fields, and the physics world
 * turns them into a Box2D joint through the virtual Create. OnEnable registers the joint with the
 * scene's world, and until then setters only store values for a later Create. Once it is live,
 * settings that Box2D fixes at creation (bodies, anchors, collision between the two) go through
 * Rebuild, while motor, limit and length settings are changed on the existing joint. joint_ can be
 * null at times, so code that touches the live joint checks it first.
 */
#include "engine/physics/Joint2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

// Joint2D ------------------------------------------------------------------------------------

Joint2D::~Joint2D() {
    // A negative index_ means the joint is not registered, so there is nothing to take out of the
    // world.
    if (world_ && index_ >= 0) world_->RemoveJoint(*this);
}

void Joint2D::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("connectedBody", connectedBody_);
    v("anchor", anchor_);
    v("connectedAnchor", connectedAnchor_);
    v("autoConfigureConnectedAnchor", autoConfigure_);
    v("enableCollision", enableCollision_);
}

void Joint2D::OnEnable() {
    world_ = &PhysicsWorld2D::Of(scene());
    world_->AddJoint(*this);
}

void Joint2D::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

// Destroys the live joint and has the world make it again from the current fields. A hinge
// measures its reference angle afresh in Create, so after a rebuild jointAngle and the limits
// count from the pose at that moment.
void Joint2D::Rebuild() {
    if (!world_ || index_ < 0) return;
    world_->DestroyJoint(*this);
    world_->CreateJoint(*this);
}

namespace {
// Also walks up the parents, because the destroying flag may be set on an ancestor while the
// body's own node does not carry it.
bool BeingDestroyed(const RigidBody2D& body) {
    if (body.IsDestroying()) return true;
    for (const Node* n = &body.node(); n; n = n->parent())
        if (n->IsDestroying()) return true;
    return false;
}
}  // namespace

// All checks come before the assignment, so a refused body leaves both the setting and the live
// joint untouched. Null passes every check and ties the joint to the world instead of a body.
void Joint2D::SetConnectedBody(RigidBody2D* body) {
    if (body && body == attachedRigidbody()) {
        Log::Error(TypeName(), " on '", node().name(), "': cannot be connected to its own body; the joint keeps its connection");
        return;
    }
    if (body && BeingDestroyed(*body)) {
        Log::Error(TypeName(), " on '", node().name(), "': cannot connect to the body of '", body->node().name(),
                   "', which is being destroyed; the joint keeps its connection");
        return;
    }
    // Each scene has its own physics world, and a Box2D joint can only link bodies of one world.
    if (body && &body->scene() != &scene()) {
        Log::Error(TypeName(), " on '", node().name(), "': cannot connect to a body of another scene");
        return;
    }
    connectedBody_ = body;
    Rebuild();
}

RigidBody2D* Joint2D::attachedRigidbody() const { return node().GetComponent<RigidBody2D>(); }

void Joint2D::SetAnchor(Vec2 a) {
    if (!Mathf::IsFinite(a)) {
        Log::Error(TypeName(), " on '", node().name(), "': anchor must be finite; it stays");
        return;
    }
    anchor_ = a;
    Rebuild();
}

void Joint2D::SetConnectedAnchor(Vec2 a) {
    if (!Mathf::IsFinite(a)) {
        Log::Error(TypeName(), " on '", node().name(), "': connectedAnchor must be finite; it stays");
        return;
    }
    connectedAnchor_ = a;
    autoConfigure_ = false;  // a placed anchor is meant to stay where it was put
    Rebuild();
}

void Joint2D::SetEnableCollision(bool on) {
    // Leaves early when nothing changes, since a needless rebuild would restart a hinge's angle at
    // zero.
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    Rebuild();
}

Vec2 Joint2D::reactionForce() const {
    if (!joint_ || !world_) return {};
    // Box2D stores the impulse of the step and multiplies it by the inverse time step: an impulse
    // of 0.2 over a step of 0.02 s reads as 10 N.
    return FromB2(joint_->GetReactionForce(1.0f / world_->lastDt_));
}

// HingeJoint2D -------------------------------------------------------------------------------

void HingeJoint2D::Fields(FieldVisitor& v) {
    Joint2D::Fields(v);
    v("useMotor", useMotor_);
    v("motorSpeed", motorSpeed_);
    v("maxMotorTorque", maxMotorTorque_);
    v("useLimits", useLimits_);
    v("lowerAngle", lowerAngle_);
    v("upperAngle", upperAngle_);
}

b2Joint* HingeJoint2D::Create(JointBuilder& b) {
    b2RevoluteJointDef d;
    d.bodyA = b.bodyA;
    d.bodyB = b.bodyB;
    d.localAnchorA = b.bodyA->GetLocalPoint(b.worldAnchorA);
    d.localAnchorB = b.bodyB->GetLocalPoint(b.worldAnchorB);
    // The present angle between the bodies becomes zero for the joint. With body A at 30 degrees
    // and body B at 75 the reference is 45, so jointAngle starts at 0 and reads 10 once B has
    // turned to 85.
    d.referenceAngle = b.bodyB->GetAngle() - b.bodyA->GetAngle();
    d.collideConnected = b.collideConnected;
    d.enableMotor = useMotor_;
    // Values that come in through Fields bypass the setters' checks, so they are checked again
    // here. Box2D works in radians: 90 degrees per second becomes about 1.57.
    d.motorSpeed = std::isfinite(motorSpeed_) ? motorSpeed_ * kDeg2Rad : 0.0f;
    d.maxMotorTorque = std::isfinite(maxMotorTorque_) ? std::max(maxMotorTorque_, 0.0f) : 0.0f;
    d.enableLimit = useLimits_;
    float lo = lowerAngle_, hi = upperAngle_;
    // Written as a negation so that a NaN in either limit is caught too, as NaN fails every
    // comparison.
    if (!(lo <= hi)) {
        Log::Error("HingeJoint2D on '", node().name(), "': lowerAngle ", lo, " is above upperAngle ", hi, "; the limits are off");
        d.enableLimit = false;
        lo = hi = 0;
    }
    d.lowerAngle = lo * kDeg2Rad;
    d.upperAngle = hi * kDeg2Rad;
    // SayGoodbye in the contact listener casts this pointer back to a Joint2D to clear joint_ when
    // Box2D destroys the joint along with a body.
    d.userData.pointer = b.userData;
    return b.world->CreateJoint(&d);
}

namespace {
// The cast is unchecked; it holds because HingeJoint2D::Create makes nothing but revolute joints.
b2RevoluteJoint* Revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
}  // namespace

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) Revolute(joint_)->EnableMotor(on);
}

void HingeJoint2D::SetMotorSpeed(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::Error("HingeJoint2D on '", node().name(), "': motorSpeed must be finite; it stays ", motorSpeed_);
        return;
    }
    motorSpeed_ = degreesPerSecond;
    if (joint_) {
        Revolute(joint_)->SetMotorSpeed(degreesPerSecond * kDeg2Rad);
        // A sleeping body is not simulated, so it is woken to respond to the new speed.
        joint_->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetMaxMotorTorque(float t) {
    // The negated comparison rejects NaN along with negative values; the second test rejects
    // infinity.
    if (!(t >= 0) || !std::isfinite(t)) {
        Log::Error("HingeJoint2D on '", node().name(), "': maxMotorTorque ", t, " must be 0 or more; it stays ", maxMotorTorque_);
        return;
    }
    maxMotorTorque_ = t;
    if (joint_) Revolute(joint_)->SetMaxMotorTorque(t);
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    if (joint_) Revolute(joint_)->EnableLimit(on);
}

void HingeJoint2D::SetLimits(float lowerDegrees, float upperDegrees) {
    if (!(lowerDegrees <= upperDegrees)) {
        Log::Error("HingeJoint2D on '", node().name(), "': limits (", lowerDegrees, ", ", upperDegrees,
                   ") need lower <= upper; they stay");
        return;
    }
    lowerAngle_ = lowerDegrees;
    upperAngle_ = upperDegrees;
    // Changed in place rather than through Rebuild, which keeps the reference angle the limits are
    // measured from.
    if (joint_) Revolute(joint_)->SetLimits(lowerDegrees * kDeg2Rad, upperDegrees * kDeg2Rad);
}

float HingeJoint2D::jointAngle() const { return joint_ ? Revolute(joint_)->GetJointAngle() * kRad2Deg : 0.0f; }
float HingeJoint2D::jointSpeed() const { return joint_ ? Revolute(joint_)->GetJointSpeed() * kRad2Deg : 0.0f; }

// DistanceJoint2D ----------------------------------------------------------------------------

void DistanceJoint2D::Fields(FieldVisitor& v) {
    Joint2D::Fields(v);
    v("distance", distance_);
    v("autoConfigureDistance", autoConfigureDistance_);
    v("maxDistanceOnly", maxDistanceOnly_);
}

b2Joint* DistanceJoint2D::Create(JointBuilder& b) {
    // The measured length is stored in distance_, so distance() reports it afterwards: anchors at
    // (0, 0) and (3, 4) give 5.
    if (autoConfigureDistance_) distance_ = b2Distance(b.worldAnchorA, b.worldAnchorB);
    if (!(distance_ >= 0) || !std::isfinite(distance_)) {
        Log::Error("DistanceJoint2D on '", node().name(), "': distance ", distance_, " must be 0 or more; the joint does nothing");
        return nullptr;
    }
    b2DistanceJointDef d;
    d.bodyA = b.bodyA;
    d.bodyB = b.bodyB;
    d.localAnchorA = b.bodyA->GetLocalPoint(b.worldAnchorA);
    d.localAnchorB = b.bodyB->GetLocalPoint(b.worldAnchorB);
    d.length = distance_;
    // A distance of 5 allows 0 to 5 with maxDistanceOnly, like a rope, and exactly 5 without it.
    d.minLength = maxDistanceOnly_ ? 0.0f : distance_;
    d.maxLength = distance_;
    d.stiffness = 0;  // rigid (or a slack rope with maxDistanceOnly)
    d.damping = 0;
    d.collideConnected = b.collideConnected;
    d.userData.pointer = b.userData;
    return b.world->CreateJoint(&d);
}

void DistanceJoint2D::SetDistance(float d) {
    if (!(d >= 0) || !std::isfinite(d)) {
        Log::Error("DistanceJoint2D on '", node().name(), "': distance ", d, " must be 0 or more; it stays ", distance_);
        return;
    }
    distance_ = d;
    autoConfigureDistance_ = false;  // a set distance is kept when the joint is made again
    if (auto* j = static_cast<b2DistanceJoint*>(joint_)) {
        j->SetMaxLength(d);
        j->SetMinLength(maxDistanceOnly_ ? 0.0f : d);
        j->SetLength(d);
        j->GetBodyB()->SetAwake(true);
    }
}

// Only the lower bound moves: at 0 the anchors may come together, at distance_ they are held apart
// again.
void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    if (auto* j = static_cast<b2DistanceJoint*>(joint_)) j->SetMinLength(on ? 0.0f : distance_);
}

}  // namespace engine
