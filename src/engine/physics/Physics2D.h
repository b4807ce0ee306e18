// The static face of 2D physics that game code calls: queries into caller buffers, gravity
// and the layer collision matrix. Queries act on the current scene's PhysicsWorld2D.
//
// Queries never allocate: hits go into the caller's span and the count comes back. Ray
// hits are nearest first; circle overlaps come in the broad phase's order. Trigger
// colliders are hit unless `queriesHitTriggers` is switched off.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class RigidBody2D;
class Node;

/// One hit of a ray cast. Reads false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;           // world point where the ray meets the collider
    Vec2 normal;          // surface normal at `point`
    float distance = 0;   // from the ray's origin, world units
    float fraction = 0;   // distance / the ray's length
    explicit operator bool() const { return collider != nullptr; }
    /// The body the collider is attached to, or null.
    RigidBody2D* rigidbody() const;
    /// The collider's node, or null.
    Node* node() const;
};

class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    /// Every layer but "Ignore Raycast" (2): the default mask of ray casts.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Hits of the ray from `origin` along `direction` (need not be unit) up to `distance`
    /// world units on layers in `mask`, nearest first. Returns how many were written.
    static int Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::span<RaycastHit2D> results);
    /// The nearest hit, or an empty hit.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                uint32_t mask = kDefaultRaycastLayers);
    /// Colliders on layers in `mask` overlapping the circle. Returns how many were written.
    static int OverlapCircle(Vec2 center, float radius, uint32_t mask, std::span<Collider2D*> results);
    /// The first collider overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t mask = kAllLayers);
    /// Colliders containing the point.
    static int OverlapPoint(Vec2 point, uint32_t mask, std::span<Collider2D*> results);
    /// Colliders on layers in `mask` overlapping `collider` (itself and its body's other
    /// colliders excluded), whatever the body types.
    static int OverlapCollider(const Collider2D& collider, uint32_t mask, std::span<Collider2D*> results);

    /// Gravity of the current scene's world, world units per second squared.
    static Vec2 gravity();
    static void SetGravity(Vec2 g);

    /// Whether queries report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // Layer collision matrix (shared by every scene, like a project setting) -----------
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Bit i set: colliders on `layer` meet colliders on layer i.
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);
    /// Every layer meets every layer again.
    static void ResetLayerCollisionMatrix();
    /// True when colliders on the two layers meet.
    static bool LayersCollide(int layerA, int layerB);
    /// Bumped on every change of the matrix (worlds refilter their contacts then).
    static uint32_t LayerMatrixVersion();
};

}  // namespace engine
