#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(NodeTest, WorldPoseComposesTranslationRotationAndScale) {
    Scene scene;
    Node* p = scene.CreateNode("p");
    p->SetLocalPosition({10, 0, 1});
    p->SetLocalRotation(90);
    p->SetLocalScale({2, 2, 1});
    Node* c = p->AddChild("c");
    c->SetLocalPosition({1, 0, 2});
    c->SetLocalRotation(30);
    ExpectNear(c->position(), {10, 2, 3});
    EXPECT_FLOAT_EQ(c->rotation(), 120);
    ExpectNear(c->lossyScale(), {2, 2, 1});
    ExpectNear(c->InverseTransformPoint(c->TransformPoint({3, 4, 0})), {3, 4, 0});
    c->SetPosition({0, 0, 0});
    ExpectNear(c->position(), {0, 0, 0});
    c->SetRotation(-10);
    EXPECT_FLOAT_EQ(c->rotation(), -10);
}

TEST(NodeTest, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    Scene scene;
    Node* a = scene.CreateNode("a");
    a->SetLocalPosition({5, 5, 0});
    a->SetLocalRotation(45);
    Node* b = scene.CreateNode("b");
    b->SetLocalPosition({1, 2, 0});
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 2, 0});
    EXPECT_NEAR(b->rotation(), 0, 1e-4f);
    EXPECT_EQ(b->parent(), a);
    b->SetParent(nullptr, false);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(scene.Find("b"), b);
    Log::Capture log;
    a->SetParent(b);
    b->SetParent(a);  // a cycle is refused
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(a->parent(), b);
}

TEST(NodeTest, ChildrenByIndexNameAndSiblingOrder) {
    Scene scene;
    Node* p = scene.CreateNode("p");
    Node* x = p->AddChild("x");
    Node* y = p->AddChild("y");
    EXPECT_EQ(p->GetChild(1), y);
    EXPECT_EQ(p->FindChild("x"), x);
    y->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), y);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    Log::Capture log;
    EXPECT_EQ(p->GetChild(2), nullptr);
    EXPECT_TRUE(log.Contains("no child at index 2"));
}

TEST(NodeTest, LayersHaveNamesAndMasks) {
    Layers::SetName(8, "Rope");
    EXPECT_EQ(Layers::NameToLayer("Rope"), 8);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::Mask({"Rope", "Default"}), (1u << 8) | 1u);
    Log::Capture log;
    EXPECT_EQ(Layers::Mask({"Nope"}), 0u);
    EXPECT_TRUE(log.Contains("no layer called \"Nope\""));
}
