// Colliders: box, circle, polygon and edge. A collider attaches to the nearest enabled
// RigidBody2D on its node or above; without one it stands as a static shape that follows
// its node. Its shape is given in its node's space (offset, size, points) and follows the
// node's scale. Disabling the collider or deactivating its node takes it out of the world
// at once (exit messages go out then). The node's layer and the layer matrix decide whom
// it meets.
//
// Degenerate shapes (zero size, fewer than three distinct points, no area) are left out of
// the world with a logged error; the rest of the scene goes on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class RigidBody2D;
struct ShapeBuilder;

class Collider2D : public Component {
public:
    ~Collider2D() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    /// Shape offset in the node's space.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);
    /// kg per square unit; sets the body's mass when it uses auto mass.
    float density() const { return density_; }
    void SetDensity(float d);
    float friction() const { return friction_; }
    void SetFriction(float f);
    /// Restitution, 0..1.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    /// Marks the collider as the area of a PointEffector2D on its node (when no collider
    /// of the node is marked, all of them are the area).
    bool usedByEffector() const { return usedByEffector_; }
    void SetUsedByEffector(bool on) { usedByEffector_ = on; }

    /// The body this collider belongs to: the one it is attached to, else the nearest
    /// enabled RigidBody2D on its node or above (null when there is none).
    RigidBody2D* attachedRigidbody() const;
    /// True while it has shapes in the world.
    bool InWorld() const { return !fixtures_.empty(); }
    /// Colliders touching this one now (triggers included). Returns how many were written.
    int GetContacts(std::span<Collider2D*> results) const;
    bool IsTouching(const Collider2D& other) const;
    /// True when the world point lies inside the shape.
    bool OverlapPoint(Vec2 worldPoint) const;

protected:
    /// Re-creates the shapes after a change of shape settings.
    void ShapeChanged();

private:
    friend class PhysicsWorld2D;
    friend struct ShapeBuilder;
    /// Adds the shapes, in the node's space; returns false (and logs) when degenerate.
    virtual bool BuildShapes(ShapeBuilder& b) const = 0;

    bool isTrigger_ = false;
    Vec2 offset_;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    bool usedByEffector_ = false;

    PhysicsWorld2D* world_ = nullptr;
    RigidBody2D* body_ = nullptr;          // the body it is attached to, or null
    b2Body* ownBody_ = nullptr;            // its own static body when it has no RigidBody2D
    std::vector<b2Fixture*> fixtures_;
    int32_t index_ = -1;                   // slot in the world's collider list
    int layer_ = 0;                        // the layer its fixtures were filtered with
    uint32_t nodeVersion_ = 0;             // for colliders below their body's node
    uint64_t chainHash_ = 0;               // for colliders with their own static body
    Vec2 builtScale_{1, 1};
    bool registered_ = false;
};

class BoxCollider2D final : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    void Fields(FieldVisitor& v) override;
    /// Width and height in the node's space.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);

private:
    bool BuildShapes(ShapeBuilder& b) const override;
    Vec2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    void Fields(FieldVisitor& v) override;
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    bool BuildShapes(ShapeBuilder& b) const override;
    float radius_ = 0.5f;
};

/// A simple polygon (convex or not; concave ones are split into convex pieces).
class PolygonCollider2D final : public Collider2D {
    ENGINE_COMPONENT(PolygonCollider2D)
public:
    void Fields(FieldVisitor& v) override;
    /// Most points an outline may have (the game's and the content check's limit).
    static constexpr int kMaxPoints = 64;
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);
    /// Why the physics cannot hold `points` as an outline ("" when it can), in the
    /// collider's own space: what the content check refuses.
    static std::string OutlineProblem(const std::vector<Vec2>& points);

private:
    bool BuildShapes(ShapeBuilder& b) const override;
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// An open chain of segments, solid from both sides.
class EdgeCollider2D final : public Collider2D {
    ENGINE_COMPONENT(EdgeCollider2D)
public:
    void Fields(FieldVisitor& v) override;
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> pts);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r);

private:
    bool BuildShapes(ShapeBuilder& b) const override;
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    float edgeRadius_ = 0;
};

}  // namespace engine
