// Physics components copy through their fields, so templates and clones behave alike.
#include "PhysicsFixture.h"

#include "engine/core/Registry.h"
#include "engine/physics/PhysicsComponents.h"

namespace physics_test {

// Builds a small rope template under the scene's staging node with settings unlike one another,
// clones it with Instantiate and reads the settings back from the clone's own components. The
// clone is also checked as a working part of the world: its bodies are counted and its hinge must
// join its own two nodes. The second test fills an empty registry and asks it for each listed
// physics type by static name, so a listed type that was not registered fails there.
TEST_F(PhysicsTest, AClonedRopeKeepsItsSettingsAndHingesToItsOwnCopies) {
    Node* tmpl = scene.CreateNode("Template", &scene.staging());
    Node* top = scene.CreateNode("Top", tmpl);
    auto* topBody = top->AddComponent<RigidBody2D>();
    topBody->SetBodyType(kKinematic);
    top->AddComponent<CircleCollider2D>()->SetRadius(0.7f);
    Node* seg = scene.CreateNode("Segment", tmpl);
    seg->SetLocalPosition({0, -1, 0});
    auto* segBody = seg->AddComponent<RigidBody2D>();
    segBody->SetMass(3);
    segBody->SetGravityScale(0.5f);
    segBody->SetAngularDrag(0.2f);
    auto* box = seg->AddComponent<BoxCollider2D>();
    box->SetSize({0.2f, 1});
    box->SetIsTrigger(true);
    auto* hinge = seg->AddComponent<HingeJoint2D>();
    // The hinge refers to a body inside the template. Copying the plain pointer would leave the
    // clone's hinge on topBody, which is why the test later compares it with cTop.
    hinge->SetConnectedBody(topBody);
    hinge->SetAnchor({0, 0.5f});
    hinge->SetUseMotor(true);
    hinge->SetMotorSpeed(45);
    EXPECT_EQ(world.BodyCount(), 0) << "a template in the staging holder is not in the world";

    Node* copy = scene.Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    auto* cTop = copy->Find("Top")->GetComponent<RigidBody2D>();
    auto* cSeg = copy->Find("Segment")->GetComponent<RigidBody2D>();
    auto* cHinge = copy->Find("Segment")->GetComponent<HingeJoint2D>();
    auto* cBox = copy->Find("Segment")->GetComponent<BoxCollider2D>();
    EXPECT_EQ(world.BodyCount(), 2);
    EXPECT_TRUE(cTop->isKinematic());
    EXPECT_FLOAT_EQ(cSeg->mass(), 3.0f);
    EXPECT_FLOAT_EQ(cSeg->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(cSeg->angularDrag(), 0.2f);
    EXPECT_EQ(cBox->size(), Vec2(0.2f, 1));
    EXPECT_TRUE(cBox->isTrigger());
    EXPECT_FLOAT_EQ(copy->Find("Top")->GetComponent<CircleCollider2D>()->radius(), 0.7f);
    EXPECT_EQ(cHinge->connectedBody(), cTop) << "the reference inside the clone points at the clone";
    EXPECT_TRUE(cHinge->InWorld());
    EXPECT_TRUE(cHinge->useMotor());
    EXPECT_FLOAT_EQ(cHinge->motorSpeed(), 45.0f);
    EXPECT_EQ(cHinge->anchor(), Vec2(0, 0.5f));
}

TEST_F(PhysicsTest, TheRegistryMakesEveryPhysicsComponentByName) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    Node* n = scene.CreateNode("N");
    // The tag is a pointer used for its type alone and is never dereferenced; stripping the
    // pointer gives T.
    ForEachPhysicsComponent([&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        auto made = registry.Create(T::StaticTypeName());
        // This ASSERT returns from the lambda, not from the test, so the remaining types are still
        // tried after a failure.
        ASSERT_NE(made, nullptr) << T::StaticTypeName();
        EXPECT_NE(dynamic_cast<T*>(made.get()), nullptr);
    });
    (void)n;
}

}  // namespace physics_test
