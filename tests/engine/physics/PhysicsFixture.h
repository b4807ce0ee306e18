// A small scene with helpers that make bodies and shapes, for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/RigidBody2D.h"

namespace physics_test {

using namespace engine;

// Gives the physics tests a scene with its physics world, short helpers that put bodies and shapes
// into it, and a step call that advances time by a fixed amount. A test builds its nodes, calls
// Step, then reads poses or world counts. MessageLog is the other half: added to a node as a
// component, it turns the collision and trigger callbacks into entries stamped with the fixed step
// count, which tests can count or look up by kind.
class PhysicsTest : public ::testing::Test {
protected:
    // The reset goes through Physics2D and not through the scene, so layer changes made in one
    // test would otherwise reach the next.
    void TearDown() override { Physics2D::ResetLayerCollisionMatrix(); }

    /// One frame of exactly one fixed step (0.02 s).
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) scene.Frame(0.02);
    }
    uint64_t StepCount() const { return scene.time().fixedStepCount; }

    RigidBody2D* Body(Node* n, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = n->AddComponent<RigidBody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    /// A node with a box collider (and a body unless `type` is null).
    Node* Box(const std::string& name, Vec2 pos, Vec2 size, const RigidbodyType2D* type = nullptr, Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        // The node is placed before it gets a body, so the body starts there and is not teleported
        // by a later node move.
        n->SetLocalPosition({pos.x, pos.y, 0});
        if (type) Body(n, *type);
        n->AddComponent<BoxCollider2D>()->SetSize(size);
        return n;
    }
    Node* Ball(const std::string& name, Vec2 pos, float radius, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        Node* n = scene.CreateNode(name);
        n->SetLocalPosition({pos.x, pos.y, 0});
        Body(n, type);
        n->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return n;
    }
    Node* Ground(float top = 0) {
        // The box is 1 high, so its centre goes half a unit below the wanted surface: top = 0
        // gives y from -1 to 0, and x runs from -20 to 20.
        return Box("Ground", {0, top - 0.5f}, {40, 1});
    }

    // Box takes its type by pointer, so the types need named constants whose address can be
    // passed, as in &kDynamic.
    static constexpr RigidbodyType2D kDynamic = RigidbodyType2D::Dynamic;
    static constexpr RigidbodyType2D kKinematic = RigidbodyType2D::Kinematic;
    static constexpr RigidbodyType2D kStatic = RigidbodyType2D::Static;

    // The scene must stay declared before the world: members are initialised in this order, and
    // the reference is taken from the scene.
    Scene scene;
    PhysicsWorld2D& world = scene.System<PhysicsWorld2D>();
};

/// Records the physics messages its node receives.
class MessageLog : public Component {
    ENGINE_COMPONENT(MessageLog)
public:
    // The other node's name is copied, so an entry stays readable after that node is gone.
    // otherBody is a plain pointer and must not be followed once the body has been destroyed.
    struct Entry {
        std::string kind;        // "enter", "exit", "trigger-enter", "trigger-stay", "trigger-exit"
        std::string other;       // the other collider's node
        uint64_t step = 0;
        Vec2 relativeVelocity;
        int contactCount = 0;
        ContactPoint2D contact;
        RigidBody2D* otherBody = nullptr;
    };
    std::vector<Entry> entries;

    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind;
        return n;
    }
    // The result points into the vector, so a later message may invalidate it when the vector
    // grows. Null means no such message came.
    const Entry* First(const std::string& kind) const {
        for (auto& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c); }
    void OnTriggerEnter2D(Collider2D& c) override { AddTrigger("trigger-enter", c); }
    void OnTriggerStay2D(Collider2D& c) override { AddTrigger("trigger-stay", c); }
    void OnTriggerExit2D(Collider2D& c) override { AddTrigger("trigger-exit", c); }

private:
    void Add(const char* kind, const Collision2D& c) {
        Entry e{kind, c.collider->node().name(), scene().time().fixedStepCount, c.relativeVelocity, c.contactCount, {}, c.rigidbody};
        // Without contact points the entry keeps its default contact, as asking for number 0 needs
        // at least one.
        if (c.contactCount > 0) e.contact = c.GetContact(0);
        entries.push_back(e);
    }
    void AddTrigger(const char* kind, Collider2D& c) {
        // A trigger message brings just the other collider, so relative velocity, contact count
        // and contact stay empty.
        entries.push_back({kind, c.node().name(), scene().time().fixedStepCount, {}, 0, {}, c.attachedRigidbody()});
    }
};

}  // namespace physics_test
