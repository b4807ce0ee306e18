// Components with the names and fields of the physics and mesh components, for testing
// what the builders produce.
#pragma once

#include "TestComponents.h"

namespace contenttest {

// The strings handed to the visitor are the names by which content sets these fields, so renaming
// a member is harmless but changing a string breaks the data that uses it.
class RigidBody2D : public Component {
    ENGINE_COMPONENT(RigidBody2D)
public:
    int bodyType = 0, collisionDetectionMode = 0;
    float mass = 1, gravityScale = 1;
    void Fields(FieldVisitor& v) override {
        v("bodyType", bodyType);
        v("mass", mass);
        v("gravityScale", gravityScale);
        v("collisionDetectionMode", collisionDetectionMode);
    }
};

// Holds what the collider shapes share. It has no ENGINE_COMPONENT line and is not registered
// below, so content can name only the shapes derived from it.
class ColliderBase : public Component {
public:
    float friction = 0.4f, bounciness = 0;
    void Fields(FieldVisitor& v) override {
        v("friction", friction);
        v("bounciness", bounciness);
    }
};

class BoxCollider2D : public ColliderBase {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    void Fields(FieldVisitor& v) override {
        // The override replaces the base version, so without this call friction and bounciness
        // would never reach the visitor. The other shapes and the joints do the same.
        ColliderBase::Fields(v);
        v("size", size);
    }
};

class CircleCollider2D : public ColliderBase {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    void Fields(FieldVisitor& v) override {
        ColliderBase::Fields(v);
        v("radius", radius);
    }
};

class PolygonCollider2D : public ColliderBase {
    ENGINE_COMPONENT(PolygonCollider2D)
public:
    // Empty until filled, so a polygon has no default shape, unlike the 1 by 1 box and the circle
    // of radius 0.5.
    std::vector<Vec2> points;
    void Fields(FieldVisitor& v) override {
        ColliderBase::Fields(v);
        v("points", points);
    }
};

// Shared part of the two joints, and like ColliderBase not a type that content can name.
class JointBase : public Component {
public:
    // The reference is to the body component itself and not to the node that carries it.
    Ref<RigidBody2D> connectedBody;
    Vec2 anchor, connectedAnchor;
    // Starts as true, so a test that expects a fixed connectedAnchor should look at this flag as
    // well as at the anchor.
    bool autoConfigureConnectedAnchor = true;
    void Fields(FieldVisitor& v) override {
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("connectedAnchor", connectedAnchor);
        v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    }
};

class HingeJoint2D : public JointBase {
    ENGINE_COMPONENT(HingeJoint2D)
public:
    bool useLimits = false;
    // The limits start as the range 0 to 359, while useLimits starts as false. The three are
    // separate fields, and setting an angle does not switch the limits on.
    float lowerAngle = 0, upperAngle = 359;
    void Fields(FieldVisitor& v) override {
        JointBase::Fields(v);
        v("useLimits", useLimits);
        v("lowerAngle", lowerAngle);
        v("upperAngle", upperAngle);
    }
};

class DistanceJoint2D : public JointBase {
    ENGINE_COMPONENT(DistanceJoint2D)
public:
    bool maxDistanceOnly = false;
    void Fields(FieldVisitor& v) override {
        JointBase::Fields(v);
        v("maxDistanceOnly", maxDistanceOnly);
    }
};

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    std::vector<Vec2> polygon;
    // The outline is kept as plain points, so a test can compare what was built without any
    // drawing.
    void Fields(FieldVisitor& v) override { v("polygon", polygon); }
};

// What a game's rope component declares: its ends and the settings it was laid out with.
class Rope : public Component {
    ENGINE_COMPONENT(Rope)
public:
    bool HangFirstSegment = false, HangLastSegment = false;
    Ref<RigidBody2D> topHook, belowHook;
    std::vector<TestArt> SegmentsPrefabs;
    // Both modes are plain ints here, so the visitor sees numbers and no enum names.
    int SegmentsMode = 0, OverflowMode = 0, bendLimit = 45;
    // The spelling of overideMass is repeated in the string given to the visitor, so the two read
    // alike, and data must use that same spelling.
    bool useBendLimit = true, overideMass = false, WithPhysics = true;
    float weight = 3, overlapFactor = 0;
    Vec2 FirstSegmentConnectionAnchor, LastSegmentConnectionAnchor;
    std::vector<Vec3> nodes;
    // Fields are visited in a different order from their declaration: each hook follows its own
    // Hang flag. Whatever depends on visiting order must go by this list.
    void Fields(FieldVisitor& v) override {
        v("HangFirstSegment", HangFirstSegment);
        v("topHook", topHook);
        v("HangLastSegment", HangLastSegment);
        v("belowHook", belowHook);
        v("SegmentsPrefabs", SegmentsPrefabs);
        v("SegmentsMode", SegmentsMode);
        v("OverflowMode", OverflowMode);
        v("useBendLimit", useBendLimit);
        v("bendLimit", bendLimit);
        v("weight", weight);
        v("overideMass", overideMass);
        v("FirstSegmentConnectionAnchor", FirstSegmentConnectionAnchor);
        v("LastSegmentConnectionAnchor", LastSegmentConnectionAnchor);
        v("overlapFactor", overlapFactor);
        v("nodes", nodes);
        v("WithPhysics", WithPhysics);
    }
};

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    TestArt sprite;
    Vec2 size;
    void Fields(FieldVisitor& v) override {
        v("sprite", sprite);
        v("size", size);
    }
};

// Built on the first call and then shared by every caller in the program. The reference is not
// const, so a type added by one test would still be there for the next.
inline ComponentRegistry& PhysicsRegistry() {
    static ComponentRegistry r = [] {
        ComponentRegistry reg;
        // Probe and Weight come from TestComponents.h, so content that uses them can be loaded
        // through this registry too. A new component in this file must also be added here before
        // it can be created by name.
        reg.Add<Probe>();
        reg.Add<Weight>();
        reg.Add<RigidBody2D>();
        reg.Add<BoxCollider2D>();
        reg.Add<CircleCollider2D>();
        reg.Add<PolygonCollider2D>();
        reg.Add<HingeJoint2D>();
        reg.Add<DistanceJoint2D>();
        reg.Add<MeshRenderer>();
        reg.Add<Rope>();
        reg.Add<SpriteRenderer>();
        return reg;
    }();
    return r;
}

}  // namespace contenttest
