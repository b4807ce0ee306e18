// A camera with a clip width draws only a column in the middle of the view; another
// camera's picture (a backdrop) shows beside it, under the column's shade.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class CameraColumn : public rendertest::RenderTest {
protected:
    CameraColumn() : RenderTest(320, 160) {}
};

}  // namespace

TEST_F(CameraColumn, OnlyTheColumnShowsTheWorldAndTheBackdropFillsTheShadedSides) {
    // 160 pixels for 10 units: 16 a unit, so a 4-unit column is 64 pixels wide.
    camera->clearBackground = false;
    camera->cullingMask = ~(1 << 9);
    camera->clipWidth = 4;
    camera->clipShade = Color{0, 0, 0, 0.5f};
    Node* back = scene.CreateNode("backdrop camera");
    back->SetLocalPosition({0, 0, -10});
    auto* backdrop = back->AddComponent<Camera>();
    backdrop->orthographicSize = 5;
    backdrop->depth = -1;
    backdrop->cullingMask = 1 << 9;
    backdrop->backgroundColor = Color::Hex(0xc02020);
    Node* q = scene.CreateNode("wide quad");
    auto* m = q->AddComponent<MeshRenderer>();
    m->polygon = {{-20, -3}, {20, -3}, {20, 3}, {-20, 3}};
    m->material().color = Color::Hex(0x20c020);

    Render();
    EXPECT_TRUE(rendertest::Near(Pixel(160, 80), Color::Hex(0x20c020)));      // the column's middle
    EXPECT_TRUE(rendertest::Near(Pixel(160 - 30, 80), Color::Hex(0x20c020))); // inside its left edge
    EXPECT_TRUE(rendertest::Near(Pixel(160 - 34, 80), Color::Hex(0x601010))); // just outside: backdrop, shaded
    EXPECT_TRUE(rendertest::Near(Pixel(10, 80), Color::Hex(0x601010)));
    EXPECT_TRUE(rendertest::Near(Pixel(310, 20), Color::Hex(0x601010)));
    EXPECT_TRUE(rendertest::Near(Pixel(160, 10), Color::Hex(0xc02020)));      // the column above the quad

    // A column as wide as the view is no column.
    camera->clipWidth = 40;
    Render();
    EXPECT_TRUE(rendertest::Near(Pixel(10, 80), Color::Hex(0x20c020)));
}
