// The rope builder and the game's Rope: the rope component a level gets is told its ends
// and keeps the settings it was laid out with, and the segments it starts with are the
// builder's, in order.
#include <gtest/gtest.h>

#include "app/GameComponents.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/objects/Rope.h"

namespace kegloop {
namespace {

using engine::Node;
using engine::RigidBody2D;

TEST(RopeBuilder, GameRopeGetsItsEndsSettingsAndSegmentsInOrder) {
    engine::ComponentRegistry registry;
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    engine::Scene scene;
    engine::ContentLoader loader(engine::DefaultContentDir(), registry);
    Node* root = loader.LoadText(scene, R"({"name": "Template", "children": [
        {"name": "Dynamic", "children": [
          {"name": "Hook", "position": [0, 3], "components": [{"type": "RigidBody2D", "bodyType": "Static"}]},
          {"builder": "Ball", "id": "ball", "position": [0, 1], "radius": 0.3},
          {"builder": "Rope", "name": "Rope", "layer": 8, "nodes": [[0, 3], [0, 1.3]], "segmentSize": [0.25, 0.08],
           "topHook": "../Hook", "belowHook": {"id": "ball"}, "bendLimit": 30, "SegmentsMode": "Random",
           "OverflowMode": "Shrink", "components": [{"type": "Rope", "weight": 5}]},
          {"builder": "Rope", "name": "Loose", "layer": 8, "nodes": [[3, 3], [3, 2]]}
        ]},
        {"name": "Static"}
    ]})", "level.json");
    ASSERT_NE(root, nullptr) << loader.Problems()[0].Text();

    Node* ropeNode = root->Find("Dynamic/Rope");
    std::vector<Rope*> ropes;
    ropeNode->GetComponents(ropes);
    ASSERT_EQ(ropes.size(), 1u);  // the author's entry is completed, not doubled
    Rope* rope = ropes[0];
    EXPECT_FLOAT_EQ(rope->weight, 5);
    EXPECT_EQ(rope->bendLimit, 30);
    EXPECT_EQ(rope->SegmentsMode, SegmentSelectionMode::Random);
    EXPECT_EQ(rope->OverflowMode, LineOverflowMode::Shrink);
    EXPECT_EQ(rope->nodes.size(), 2u);
    EXPECT_TRUE(rope->HangFirstSegment);
    EXPECT_TRUE(rope->HangLastSegment);
    EXPECT_EQ(rope->topHook.Get(), root->Find("Dynamic/Hook")->GetComponent<RigidBody2D>());
    EXPECT_EQ(rope->belowHook.Get(), root->Find("Dynamic/Ball")->GetComponent<RigidBody2D>());

    Rope* loose = root->Find("Dynamic/Loose")->GetComponent<Rope>();
    ASSERT_NE(loose, nullptr);  // every built rope carries one
    EXPECT_FALSE(loose->HangFirstSegment);
    EXPECT_FALSE(loose->topHook.WasSet());
    EXPECT_FALSE(loose->belowHook.WasSet());

    scene.RunFrames(1);
    ASSERT_EQ(int(rope->segmentRBs.size()), ropeNode->ChildCount());
    for (int i = 0; i < ropeNode->ChildCount(); ++i)
        EXPECT_EQ(rope->segmentRBs[size_t(i)].Get(), ropeNode->GetChild(i)->GetComponent<RigidBody2D>()) << i;
}

}  // namespace
}  // namespace kegloop
