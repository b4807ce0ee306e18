/*
 * Wraps one Box2D body behind degree-based setters and getters. Setters refuse or clamp bad
 * numbers, store settings in a member, then pass them on if the Box2D body exists; getters read
 * that body, or the kept values and the node while it is out of the world. OnEnable repairs
 * settings loaded from content before the world makes the body. Box2D recomputes mass from the
 * shapes on several changes, so those setters end in ApplyMass to put the set mass back.
 */
#include "engine/physics/RigidBody2D.h"

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

// Tests come before any state changes, so a refused value leaves both the member and the Box2D
// body as they were.
bool CheckFinite(const RigidBody2D& rb, const char* what, Vec2 v) {
    if (Mathf::IsFinite(v)) return true;
    Log::Error("RigidBody2D on '", rb.node().name(), "': ", what, " got (", v.x, ", ", v.y, "), which is not finite; it is ignored");
    return false;
}

bool CheckFinite(const RigidBody2D& rb, const char* what, float v) {
    if (std::isfinite(v)) return true;
    Log::Error("RigidBody2D on '", rb.node().name(), "': ", what, " got ", v, ", which is not finite; it is ignored");
    return false;
}

}  // namespace

RigidBody2D::~RigidBody2D() {
    if (world_ && body_) world_->RemoveBody(*this);
}

void RigidBody2D::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("bodyType", bodyType_);
    v("simulated", simulated_);
    v("useAutoMass", useAutoMass_);
    v("mass", mass_);
    v("gravityScale", gravityScale_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("freezeRotation", freezeRotation_);
    v("sleepMode", sleepMode_);
    v("collisionDetectionMode", collisionDetection_);
}

void RigidBody2D::OnEnable() {
    // Values from content are checked here, once, before Box2D sees them.
    const std::string& n = node().name();
    if (int(bodyType_) < 0 || int(bodyType_) > 2) {
        Log::Error("RigidBody2D on '", n, "': bodyType ", int(bodyType_), " is not 0 (dynamic), 1 (kinematic) or 2 (static); dynamic is used");
        bodyType_ = RigidbodyType2D::Dynamic;
    }
    if (std::string why = MassProblem(mass_); !why.empty()) {
        Log::Error("RigidBody2D on '", n, "': ", why, "; 1 is used");
        mass_ = 1;
    }
    if (!std::isfinite(gravityScale_)) {
        Log::Error("RigidBody2D on '", n, "': gravityScale is not finite; 1 is used");
        gravityScale_ = 1;
    }
    // Written as !(x >= 0) so that NaN fails as well as negative numbers; isfinite then catches
    // plus infinity.
    if (!(drag_ >= 0) || !std::isfinite(drag_)) {
        Log::Error("RigidBody2D on '", n, "': drag ", drag_, " must be 0 or more; 0 is used");
        drag_ = 0;
    }
    if (!(angularDrag_ >= 0) || !std::isfinite(angularDrag_)) {
        Log::Error("RigidBody2D on '", n, "': angularDrag ", angularDrag_, " must be 0 or more; 0.05 is used");
        angularDrag_ = 0.05f;
    }
    world_ = &PhysicsWorld2D::Of(scene());
    world_->AddBody(*this);
}

void RigidBody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

// Lets Box2D weigh the shapes first, then scales that result unless auto mass is on. With shapes
// of 4 kg and inertia 2, a set mass of 1 gives k = 0.25 and inertia 0.5; the centre stays where
// the shapes put it.
void RigidBody2D::ApplyMass() {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    body_->ResetMassData();  // from the colliders' densities
    if (useAutoMass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    if (md.mass > 0) {
        // Keep the shape's inertia, scaled to the set mass.
        float k = mass_ / md.mass;
        md.I *= k;
        md.mass = mass_;
    } else {
        // No shape has weight here, so there is no inertia to scale. Zero inertia means that
        // torque does not turn the body.
        md.mass = mass_;
        md.I = 0;
        md.center = b2Vec2_zero;
    }
    body_->SetMassData(&md);
}

void RigidBody2D::SetBodyType(RigidbodyType2D type) {
    if (int(type) < 0 || int(type) > 2) {
        Log::Error("RigidBody2D on '", node().name(), "': SetBodyType got ", int(type), "; the type stays");
        return;
    }
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));  // ends its contacts; they begin again in the next step
    // SetType recomputes the mass from the shapes, which would lose the set mass. DeliverIfIdle
    // follows because the ended contacts may have left exit messages to send.
    ApplyMass();
    world_->DeliverIfIdle();
}

void RigidBody2D::SetSimulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    if (!body_) return;
    body_->SetEnabled(on);
    world_->DeliverIfIdle();
}

float RigidBody2D::mass() const {
    // Box2D gives static and kinematic bodies no mass, so for them the set value is returned.
    if (body_ && bodyType_ == RigidbodyType2D::Dynamic) return body_->GetMass();
    return mass_;
}

std::string RigidBody2D::MassProblem(float kg) {
    // NaN fails kg > 0 and is refused along with 0 and negatives; 1e6 itself is still accepted.
    if (kg > 0 && kg <= kMaxMass) return "";
    std::ostringstream s;
    s << "mass " << kg << " must be a positive number up to " << kMaxMass;
    return s.str();
}

void RigidBody2D::SetMass(float kg) {
    if (std::string why = MassProblem(kg); !why.empty()) {
        Log::Error("RigidBody2D on '", node().name(), "': ", why, "; it stays ", mass_);
        return;
    }
    // With auto mass on, the value is only remembered: ApplyMass returns before using it until
    // auto mass is switched off.
    mass_ = kg;
    ApplyMass();
}

void RigidBody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    ApplyMass();
}

void RigidBody2D::SetGravityScale(float scale) {
    if (!CheckFinite(*this, "SetGravityScale", scale)) return;
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body is not integrated, so without this it would stay at rest under the new
        // gravity.
        body_->SetAwake(true);
    }
}

void RigidBody2D::SetDrag(float d) {
    if (!CheckFinite(*this, "SetDrag", d)) return;
    drag_ = std::max(d, 0.0f);
    if (body_) body_->SetLinearDamping(drag_);
}

void RigidBody2D::SetAngularDrag(float d) {
    if (!CheckFinite(*this, "SetAngularDrag", d)) return;
    angularDrag_ = std::max(d, 0.0f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void RigidBody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (!body_) return;
    body_->SetFixedRotation(on);
    // Changing the fixed rotation makes Box2D recompute mass from the shapes, so the set mass has
    // to be applied again.
    ApplyMass();
}

void RigidBody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void RigidBody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    sleepMode_ = mode;
    // Only NeverSleep makes a difference on a live body; the two start modes both just allow
    // sleeping.
    if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

Vec2 RigidBody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : node().position().xy(); }

void RigidBody2D::SetPosition(Vec2 p) {
    if (!CheckFinite(*this, "SetPosition", p)) return;
    if (!body_) {
        node().SetPosition({p.x, p.y, node().position().z});
        return;
    }
    body_->SetTransform(ToB2(p), body_->GetAngle());
    body_->SetAwake(true);
    // Records the pose and the node's new chain hash together, so that the world's next sync does
    // not take this write for a move of the node from outside. Velocity is untouched by the
    // teleport.
    writtenPos_ = p;
    writtenAngle_ = body_->GetAngle();
    chainHash_ = world_->WritePose(node(), p, writtenAngle_ * kRad2Deg);
}

float RigidBody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : node().rotation(); }

void RigidBody2D::SetRotation(float degrees) {
    if (!CheckFinite(*this, "SetRotation", degrees)) return;
    if (!body_) {
        node().SetRotation(degrees);
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    body_->SetAwake(true);
    writtenPos_ = FromB2(body_->GetPosition());
    writtenAngle_ = body_->GetAngle();
    // The node gets the caller's degrees rather than the angle converted back from radians, which
    // avoids a rounding error.
    chainHash_ = world_->WritePose(node(), writtenPos_, degrees);
}

Vec2 RigidBody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : keptVelocity_; }

void RigidBody2D::SetVelocity(Vec2 v) {
    if (!CheckFinite(*this, "SetVelocity", v)) return;
    if (body_) body_->SetLinearVelocity(ToB2(v));
    else keptVelocity_ = v;
}

float RigidBody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : keptAngularVelocity_;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(*this, "SetAngularVelocity", degreesPerSecond)) return;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    else keptAngularVelocity_ = degreesPerSecond;
}

Vec2 RigidBody2D::worldCenterOfMass() const { return body_ ? FromB2(body_->GetWorldCenter()) : position(); }

float RigidBody2D::inertia() const {
    if (!body_) return 0;
    b2Vec2 c = body_->GetLocalCenter();
    // Box2D reports inertia about the body's origin, so the parallel axis term is taken off. With
    // 2 kg, a centre 3 units from the origin and a reported 20, the result is 20 - 2 * 9 = 2.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vec2 RigidBody2D::GetPointVelocity(Vec2 worldPoint) const {
    return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : keptVelocity_;
}

Vec2 RigidBody2D::GetPoint(Vec2 worldPoint) const {
    if (body_) return FromB2(body_->GetLocalPoint(ToB2(worldPoint)));
    // Undoes the node's pose by hand: shift first, then turn back. For a node at (1, 0) turned 90
    // degrees, world point (1, 2) becomes (0, 2) and then (2, 0). GetRelativePoint turns first and
    // shifts second.
    return (worldPoint - position()).Rotated(-rotation());
}

Vec2 RigidBody2D::GetRelativePoint(Vec2 localPoint) const {
    if (body_) return FromB2(body_->GetWorldPoint(ToB2(localPoint)));
    return position() + localPoint.Rotated(rotation());
}

// Only stores the target for the world's next step to use; a second call before that step replaces
// the first.
void RigidBody2D::MovePosition(Vec2 p) {
    if (!CheckFinite(*this, "MovePosition", p)) return;
    moveTarget_ = p;
    movePending_ = true;
}

void RigidBody2D::MoveRotation(float degrees) {
    if (!CheckFinite(*this, "MoveRotation", degrees)) return;
    rotateTarget_ = degrees * kDeg2Rad;
    rotatePending_ = true;
}

void RigidBody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // The value is checked before the body, so a bad force is logged even out of the world, where
    // a good one is dropped without a message. The true passed below wakes a sleeping body.
    if (!CheckFinite(*this, "AddForce", force) || !body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else body_->ApplyForceToCenter(ToB2(force), true);
}

void RigidBody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!CheckFinite(*this, "AddForceAtPosition", force) || !CheckFinite(*this, "AddForceAtPosition", worldPoint) || !body_)
        return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void RigidBody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!CheckFinite(*this, "AddTorque", torque) || !body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}

void RigidBody2D::Sleep() {
    // Box2D also clears velocity and pending forces when a body is put to sleep, so waking it does
    // not resume its motion.
    if (body_) body_->SetAwake(false);
}

void RigidBody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// A body out of the world does not count as sleeping, so IsAwake is true for it.
bool RigidBody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

}  // namespace engine
