// Canvas scaling and rectangle layout: anchors, pivots, sizes, rotation and grids.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

bool NearPoint(Vec2 a, Vec2 b, float tol = 0.01f) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }

}  // namespace

TEST(CanvasTest, ScaleMatchesWidthHeightOrABlendOfThem) {
    Scene scene;
    auto* c = scene.CreateNode("Canvas")->AddComponent<Canvas>();
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{540, 960}, 0, 0.5f},     {{540, 960}, 1, 0.5f},  // same aspect as the reference
        {{1080, 1080}, 0, 1},      {{1080, 1080}, 1, 0.5625f},
        {{1080, 1080}, 0.5f, 0.75f},  // the geometric mean of 1 and 0.5625
        {{2160, 3840}, 0, 2},
    };
    for (const Case& k : cases) {
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFor(k.screen), k.scale, 1e-4f) << k.screen.x << "x" << k.screen.y << " match " << k.match;
    }
    // Fitting the height: a landscape window keeps the reference height whole.
    c->fitHeight = true;
    struct Fit {
        Vec2 screen;
        float scale;
    } fits[] = {{{540, 960}, 0.5f}, {{540, 1170}, 0.5f}, {{1024, 600}, 0.3125f}, {{768, 1024}, 0.5333f}};
    c->matchWidthOrHeight = 0;
    for (const Fit& k : fits) EXPECT_NEAR(c->ScaleFor(k.screen), k.scale, 1e-3f) << k.screen.x << "x" << k.screen.y;
    c->fitHeight = false;
    c->matchWidthOrHeight = 1;
    Vec2 size = c->SizeFor({1080, 1080});
    EXPECT_NEAR(size.y, 1920, 0.01f);
    EXPECT_NEAR(size.x, 1920, 0.01f);
}

TEST(CanvasTest, AnchorsPivotAndSizePlaceRectangles) {
    Scene scene;
    Node* root = scene.CreateNode("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    auto add = [&](Node* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 delta, Vec2 pos) {
        Node* n = scene.CreateNode("n", parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->sizeDelta = delta;
        rt->SetAnchoredPosition(pos);
        return rt;
    };
    // Top bar: stretched across the top, 200 high, hanging from its top edge.
    RectTransform* bar = add(root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0});
    // A button in the bar's right end, 40 in from the edge.
    RectTransform* corner = add(&bar->node(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {150, 150}, {-40, 0});
    // A panel inset by 100 on every side.
    RectTransform* panel = add(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-200, -200}, {0, 0});
    canvas->Layout({540, 960});

    EXPECT_TRUE(NearPoint(bar->rectSize(), {1080, 200}));
    EXPECT_TRUE(NearPoint(bar->ScreenPosition(), {270, 0}));
    EXPECT_TRUE(NearPoint(corner->ScreenPosition(), {540 - 20, 50}));
    EXPECT_TRUE(NearPoint(panel->rectSize(), {880, 1720}));
    EXPECT_TRUE(corner->ContainsScreenPoint({540 - 60, 50}));
    EXPECT_FALSE(corner->ContainsScreenPoint({540 - 100, 50}));

    // Turning and scaling the bar carries its children about the bar's pivot.
    bar->node().SetLocalRotation(90);
    bar->node().SetLocalScale({0.5f, 0.5f, 1});
    canvas->Layout({540, 960});
    Vec2 p = corner->ScreenPosition();
    // The corner sat 500 canvas units right of the bar's pivot and 100 below it; a quarter turn
    // anticlockwise at half size puts it 250 above and 50 right of the pivot, in pixels half that.
    EXPECT_TRUE(NearPoint(p, {270 + 25, 0 - 125}, 0.05f)) << p.x << "," << p.y;

    // Asking a node lays out its canvas for the current screen.
    Input::SetScreenSize({1080, 1920});
    bar->node().SetLocalRotation(0);
    bar->node().SetLocalScale({1, 1, 1});
    corner->UpdateLayout();
    EXPECT_TRUE(NearPoint(corner->ScreenPosition(), {1080 - 40, 100}));
    Input::Reset();

    // The canvas fits a wider screen by width: everything is laid out in more height.
    canvas->Layout({1080, 1080});
    EXPECT_NEAR(panel->rectSize().y, 1080 - 200, 0.01f);
}

TEST(GridLayoutTest, ChildrenFillRowsFromTheTopLeft) {
    Scene scene;
    Node* root = scene.CreateNode("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    Node* holder = scene.CreateNode("Levels", root);
    auto* rt = holder->AddComponent<RectTransform>();
    rt->SetAnchorAndSize({0.5f, 0.5f}, {1000, 1000});
    auto* grid = holder->AddComponent<GridLayout>();
    grid->cellSize = {200, 100};
    grid->spacing = {50, 20};
    grid->paddingLeft = 10;
    grid->paddingTop = 30;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 9; ++i) cells.push_back(scene.CreateNode("L", holder)->AddComponent<RectTransform>());
    cells[2]->node().SetActive(false);  // skipped, the next one takes its cell

    struct Case {
        int columns;
        int child;
        Vec2 center;  // in the holder's rectangle from its top left, canvas units, y down
    } cases[] = {
        {3, 0, {110, 80}}, {3, 1, {360, 80}}, {3, 3, {610, 80}}, {3, 4, {110, 200}},
        {0, 4, {860, 80}},  // as many as fit: (1000 - 10 + 50) / 250 = 4 columns
        {0, 5, {110, 200}},
    };
    for (const Case& c : cases) {
        grid->columns = c.columns;
        canvas->Layout({1080, 1920});
        Vec2 want{540 - 500 + c.center.x, 960 - 500 + c.center.y};  // 1 pixel per unit here
        EXPECT_TRUE(NearPoint(cells[size_t(c.child)]->ScreenPosition(), want))
            << "columns " << c.columns << " child " << c.child << ": " << cells[size_t(c.child)]->ScreenPosition().x
            << "," << cells[size_t(c.child)]->ScreenPosition().y;
        EXPECT_TRUE(NearPoint(cells[size_t(c.child)]->rectSize(), {200, 100}));
    }
}
