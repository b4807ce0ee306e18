// The band under the HUD's top buttons: check-content reports a level object that reaches
// into it, by name, and lets what stays below it or between the buttons be.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/HudBand.h"

namespace kegloop {
namespace {

TEST(HudBandTest, AnObjectUnderATopButtonIsReportedByName) {
    engine::Scene scene;
    engine::Node* root = scene.CreateNode("Template");
    engine::Node* dynamic = scene.CreateNode("Dynamic", root);
    engine::Node* statics = scene.CreateNode("Static", root);
    auto sprite = [&](const char* name, engine::Node* parent, engine::Vec2 at) {
        engine::Node* n = scene.CreateNode(name, parent);
        n->SetLocalPosition({at.x, at.y, 0});
        n->AddComponent<engine::SpriteRenderer>()->size = {0.4f, 0.4f};
        return n;
    };
    sprite("Anchor", statics, {-3.4f, 6.6f});          // under replay
    sprite("Centre anchor", statics, {0, 6.9f});        // under the title: fine
    sprite("Low anchor", statics, {-3.4f, 6.0f});       // below the band
    engine::Node* plank = scene.CreateNode("Ceiling", dynamic);
    plank->SetLocalPosition({3.2f, 6.1f, 0});
    plank->AddComponent<engine::BoxCollider2D>()->SetSize({1.0f, 1.0f});   // its top reaches under skip
    engine::Node* hidden = sprite("Hidden", statics, {-4, 7});
    hidden->SetActive(false);                           // not seen: not counted

    engine::ContentProblems out;
    HudBand::CheckLevel(*root, "levels/normal/001.json", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].pointer, "/children/0/children/0");
    EXPECT_NE(out[0].message.find("\"Dynamic/Ceiling\""), std::string::npos) << out[0].message;
    EXPECT_NE(out[0].message.find("skip"), std::string::npos);
    EXPECT_EQ(out[1].pointer, "/children/1/children/0");
    EXPECT_NE(out[1].message.find("\"Static/Anchor\""), std::string::npos) << out[1].message;
    EXPECT_NE(out[1].message.find("replay"), std::string::npos);
}

}  // namespace
}  // namespace kegloop
