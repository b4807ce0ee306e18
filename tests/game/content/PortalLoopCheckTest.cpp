// A portal pair one above the other feeds a ball round for ever: check-content names it,
// and lets pairs set apart sideways (or sending downward) be.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/content/PortalLoopCheck.h"
#include "game/objects/TeleportPortal.h"

namespace kegloop {
namespace {

TEST(PortalLoopCheckTest, APortalSendingStraightUpIsReportedByName) {
    engine::Scene scene;
    engine::Node* root = scene.CreateNode("Template");
    scene.CreateNode("Dynamic", root);
    engine::Node* statics = scene.CreateNode("Static", root);
    auto portal = [&](const char* name, engine::Vec2 at) {
        engine::Node* n = scene.CreateNode(name, statics);
        n->SetLocalPosition({at.x, at.y, 0});
        return n->AddComponent<TeleportPortal>();
    };
    struct Case {
        engine::Vec2 from, to;
        bool loops;
    } cases[] = {
        {{0, -2}, {0.5f, 3}, true},     // up and barely aside: falls back in
        {{0, -2}, {1.2f, 3}, false},    // far enough aside
        {{0, 3}, {0.2f, -2}, false},    // sends down: falls on past
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x);
        TeleportPortal* a = portal("Portal A", c.from);
        TeleportPortal* b = portal("Portal B", c.to);
        a->other = b;
        engine::ContentProblems out;
        CheckPortalLoops(*root, "levels/normal/037.json", out);
        ASSERT_EQ(out.size(), c.loops ? 1u : 0u);
        if (c.loops) {
            EXPECT_EQ(out[0].pointer, "/children/1/children/" + std::to_string(a->node().GetSiblingIndex()));
            EXPECT_NE(out[0].message.find("\"Static/Portal A\""), std::string::npos) << out[0].message;
        }
        scene.DestroyImmediate(&a->node());
        scene.DestroyImmediate(&b->node());
    }
}

}  // namespace
}  // namespace kegloop
