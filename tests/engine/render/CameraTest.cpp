// Screen and world conversions of the orthographic camera, on phone and tablet shapes.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// The pixel sizes drive every conversion, while the name only labels failures of the pixel round
// trip. The suite's name generator builds test names from width and height, because gtest accepts
// only letters, digits and underscores there and these names hold spaces and colons.
struct Screen {
    const char* name;
    float width, height;
};

class CameraScreens : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        // The screen size is static state shared by all tests in the process, so it is set before
        // any conversion and TearDown puts 540x960 back.
        Input::SetScreenSize({GetParam().width, GetParam().height});
        Node* n = scene.CreateNode("cam");
        // An off-centre position makes a conversion that forgets the camera's own position fail.
        n->SetLocalPosition({1.5f, -2.0f, -10});
        cam = n->AddComponent<Camera>();
        cam->orthographicSize = 6.4f;
    }
    void TearDown() override { Input::SetScreenSize({540, 960}); }
    Scene scene;
    Camera* cam = nullptr;
};

}  // namespace

TEST_P(CameraScreens, ScreenToWorldRoundTripsAndMapsTheEdgesToTheView) {
    const Screen s = GetParam();
    // The view is orthographicSize high both ways from the centre; its width follows the aspect.
    Vec3 topLeft = cam->ScreenToWorldPoint({0, 0, 10});
    Vec3 bottomRight = cam->ScreenToWorldPoint({s.width, s.height, 10});
    // For 1024x768 this is 6.4 * 1024 / 768 = 8.53, so the left edge lies at x = 1.5 - 8.53 =
    // -7.03.
    float halfW = 6.4f * s.width / s.height;
    EXPECT_NEAR(topLeft.x, 1.5f - halfW, 1e-4f);
    // Screen y runs down while world y runs up: pixel row 0 is y = 4.4 and the last row is y =
    // -8.4.
    EXPECT_NEAR(topLeft.y, -2.0f + 6.4f, 1e-4f);
    EXPECT_NEAR(bottomRight.x, 1.5f + halfW, 1e-4f);
    EXPECT_NEAR(bottomRight.y, -2.0f - 6.4f, 1e-4f);
    EXPECT_NEAR(topLeft.z, 0, 1e-5f);  // 10 in front of a camera at z = -10

    Vec3 centre = cam->ScreenToWorldPoint({s.width / 2, s.height / 2, 10});
    EXPECT_NEAR(centre.x, 1.5f, 1e-4f);
    EXPECT_NEAR(centre.y, -2.0f, 1e-4f);

    // The points include one at the camera's own depth (z = 0) and one outside the screen, so
    // neither conversion may clamp its input.
    for (Vec3 p : {Vec3{0, 0, 10}, Vec3{s.width * 0.25f, s.height * 0.8f, 3}, Vec3{s.width, 17, 0}, Vec3{-40, s.height + 40, 10}}) {
        Vec3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f) << s.name;
        EXPECT_NEAR(back.y, p.y, 1e-2f) << s.name;
        EXPECT_NEAR(back.z, p.z, 1e-4f) << s.name;
    }
    for (Vec3 v : {Vec3{0, 0, 10}, Vec3{1, 1, 10}, Vec3{0.3f, 0.9f, 10}}) {
        Vec3 back = cam->WorldToViewportPoint(cam->ViewportToWorldPoint(v));
        EXPECT_NEAR(back.x, v.x, 1e-4f);
        EXPECT_NEAR(back.y, v.y, 1e-4f);
    }
    // Viewport y runs up: (0, 0) is the bottom left of the screen.
    Vec3 vpOrigin = cam->ViewportToWorldPoint({0, 0, 10});
    EXPECT_NEAR(vpOrigin.y, bottomRight.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraScreens,
                         ::testing::Values(Screen{"tablet 4:3", 1024, 768}, Screen{"phone 9:16", 1080, 1920},
                                           Screen{"tall phone 9:19.5", 1080, 2340}),
                         [](const auto& info) { return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height)); });

TEST(CameraMain, PrefersTheMainCameraTagAndSkipsDisabledCameras) {
    Scene scene;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = scene.CreateNode("a")->AddComponent<Camera>();
    Node* taggedNode = scene.CreateNode("b");
    taggedNode->SetTag("MainCamera");
    Camera* tagged = taggedNode->AddComponent<Camera>();
    // The tag wins over creation order. Once the tagged camera is disabled, the untagged one is
    // the fallback.
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
}
