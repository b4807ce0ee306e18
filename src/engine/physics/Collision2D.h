// What a collision message carries. The data is transient: valid during the call only, so
// keep copies of what you need, never the pointers.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class RigidBody2D;
class Node;

struct ContactPoint2D {
    Vec2 point;    // world point
    Vec2 normal;   // unit world direction from the other collider towards the receiver
    float separation = 0;  // negative when overlapping, world units
};

class Collision2D {
public:
    /// The other party's collider (never null during a call).
    Collider2D* collider = nullptr;
    /// The receiver's own collider in this contact.
    Collider2D* otherCollider = nullptr;
    /// The other party's body, or null for a collider without one.
    RigidBody2D* rigidbody = nullptr;
    /// The receiver's body, or null.
    RigidBody2D* otherRigidbody = nullptr;
    /// The other party's velocity minus the receiver's when the contact began (linear,
    /// world units per second); at exit, as it is then.
    Vec2 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    /// The other party's collider node.
    Node* node() const;
    /// Contact `i` (0 when out of range: a sensor-free contact always has one at enter).
    const ContactPoint2D& GetContact(int i) const { return contacts[size_t(i >= 0 && i < contactCount ? i : 0)]; }
};

}  // namespace engine
