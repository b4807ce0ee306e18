// A rope built from a level file, with the engine's own physics: it hangs from the world
// and holds its ball.
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/content/ContentRulesFixture.h"

using namespace engine;
using namespace contenttest;

TEST(BuiltRopeSimulation, HangsFromItsWorldAnchorAndHoldsTheBall) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    Scene scene;
    ContentLoader loader(FixtureContent(), registry, GameRules());
    Node* root = loader.LoadText(scene, R"({"name": "Template", "children": [
        {"name": "Dynamic", "children": [
          {"builder": "Ball", "id": "ball", "position": [0.6, -0.2], "radius": 0.3, "mass": 1},
          {"builder": "Rope", "name": "Rope", "layer": 8, "component": "", "nodes": [[0, 2], [0, 0]],
           "segmentSize": [0.25, 0.08], "belowHook": {"id": "ball"}},
          {"builder": "Rope", "name": "Loose", "layer": 8, "component": "", "nodes": [[3, 2], [3, 0]]}
        ]},
        {"name": "Static"}
    ]})", "level.json");
    ASSERT_NE(root, nullptr) << loader.Problems()[0].Text();
    Node* rope = root->Find("Dynamic/Rope");
    ASSERT_EQ(rope->ChildCount(), 8);
    std::vector<HingeJoint2D*> hinges;
    rope->GetChild(0)->GetComponents(hinges);
    ASSERT_EQ(hinges.size(), 1u);
    EXPECT_EQ(hinges[0]->connectedBody(), nullptr);  // held by the world
    for (int i = 1; i < 8; ++i) {
        std::vector<HingeJoint2D*> h;
        rope->GetChild(i)->GetComponents(h);
        EXPECT_EQ(h[0]->connectedBody(), rope->GetChild(i - 1)->GetComponent<RigidBody2D>()) << i;
    }

    Node* ball = root->Find("Dynamic/Ball");
    ASSERT_TRUE(ball->GetComponent<RigidBody2D>()->InWorld());
    scene.RunFrames(30);
    EXPECT_LT(ball->position().x, 0.45f);  // it swings on the rope, held at the side
    scene.RunFrames(90);
    Vec3 top = rope->GetChild(0)->position();
    EXPECT_NEAR(top.x, 0, 0.05f);
    EXPECT_NEAR(top.y, 2 - 0.125f, 0.1f);  // segment 0 stays at its anchor
    EXPECT_GT(ball->position().y, -1.0f);  // held up by the rope, not fallen
    EXPECT_LT(ball->position().y, 0.5f);
    // The other rope is anchored at its top too and hangs straight down from it.
    Node* loose = root->Find("Dynamic/Loose");
    EXPECT_NEAR(loose->GetChild(0)->position().y, 2 - 0.125f, 0.1f);
    EXPECT_NEAR(loose->GetChild(loose->ChildCount() - 1)->position().x, 3, 0.1f);
}
