// Shared by the physics layer's own sources only: conversions to Box2D and the helpers
// that turn our shapes and joints into Box2D ones. Not for game code.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

class Collider2D;
class RigidBody2D;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// The collider a fixture belongs to.
inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// The chain hash of `n` from its parent's (ChainHash(parent), or kChainSeed at the top).
inline constexpr uint64_t kChainSeed = 1469598103934665603ull;
inline uint64_t ChainStep(uint64_t parentHash, const Node* n) {
    uint64_t h = (parentHash ^ uint64_t(reinterpret_cast<uintptr_t>(n))) * 1099511628211ull;
    return (h ^ n->transformVersion()) * 1099511628211ull;
}

/// Changes whenever a transform on the node's chain changes or the chain is re-parented
/// (versions only grow).
inline uint64_t ChainHash(const Node* n) {
    if (!n) return kChainSeed;
    return ChainStep(ChainHash(n->parent()), n);
}

/// Node pose without scale: the frame a Box2D body takes from its node.
inline b2Transform NodeFrame(const Node& n) {
    Vec3 p = n.position();
    return b2Transform(ToB2(p.xy()), b2Rot(n.rotation() * kDeg2Rad));
}

/// True when the node and every ancestor are active now (a node's own flag lags while
/// its parent is being deactivated).
inline bool ChainActive(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (!p->activeInHierarchy()) return false;
    return true;
}

/// Makes the fixtures of one collider on one body. Points come in the collider node's
/// space and are mapped into the body's frame, scale included.
struct ShapeBuilder {
    b2Body* body;
    const Collider2D& owner;
    Affine2 toBody;              // collider node space → body frame
    b2FixtureDef def;
    std::vector<b2Fixture*>& out;

    /// Largest axis scale of the mapping (what a circle's radius is multiplied by).
    float RadiusScale() const;
    bool AddPolygon(const Vec2* points, int count);
    bool AddCircle(Vec2 center, float radius);
    bool AddEdge(Vec2 a, Vec2 b, float radius);
    /// "BoxCollider2D on 'Pin'": how errors name the collider.
    std::string Name() const;

private:
    bool AddConvex(const b2Vec2* pts, int n);
    /// False (logged once) for a shape with mass that Box2D's float mass sums cannot hold:
    /// too large, or so far from its body's origin for its size that its inertia rounds
    /// to nothing (Box2D aborts the game on that).
    bool MassFits(b2Vec2 centroid, float size);

public:
    bool refusedMass = false;  // MassFits said no (and logged it)
};

/// What a joint is made between: bodyA is the connected body (or the ground), bodyB the
/// joint's own body; anchors are world points.
struct JointBuilder {
    b2World* world;
    b2Body* bodyA;
    b2Body* bodyB;
    b2Vec2 worldAnchorA;
    b2Vec2 worldAnchorB;
    bool collideConnected;
    uintptr_t userData;
};

}  // namespace engine
