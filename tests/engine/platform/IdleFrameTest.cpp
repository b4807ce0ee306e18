// A window draws a frame only when the picture changed (or the window was exposed):
// a still scene costs one drawing, a moving one a drawing per frame. Work put off until
// the first frame runs once it is on screen.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class Mover : public Component {
    ENGINE_COMPONENT(Mover)
public:
    float speed = 0;  // units a frame
    void Update() override {
        Vec3 p = node().localPosition();
        node().SetLocalPosition({p.x + speed, p.y, p.z});
    }
};

struct WindowRun {
    int code = 0;
    uint64_t ran = 0, drawn = 0;
};

WindowRun RunWindow(float speed, bool drawEveryFrame, std::vector<std::string>* order = nullptr) {
    AppOptions o;
    o.frames = 12;
    o.width = 90;
    o.height = 160;
    o.drawEveryFrame = drawEveryFrame;
    Application app(o);
    WindowRun r;
    r.code = app.Run([&](Scene& s, Application& a) {
        Node* cam = s.CreateNode("cam");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        Node* n = s.CreateNode("quad");
        auto* m = n->AddComponent<MeshRenderer>();
        m->polygon = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        n->AddComponent<Mover>()->speed = speed;
        if (order) {
            a.AfterFirstFrame([order, &a] { order->push_back("after frame " + std::to_string(a.ranFrames())); });
            a.onFrameDrawn = [order](Application& app) {
                if (app.drawnFrames() == 0) order->push_back("first drawn");
            };
        }
    });
    r.ran = app.ranFrames();
    r.drawn = app.drawnFrames();
    return r;
}

}  // namespace

TEST(IdleFrames, AStillWindowDrawsOnceAMovingOneEveryFrame) {
    WindowRun still = RunWindow(0, false);
    if (still.code != 0) GTEST_SKIP() << "no window could open here";
    EXPECT_EQ(still.ran, 12u);
    EXPECT_EQ(still.drawn, 1u);
    WindowRun moving = RunWindow(0.5f, false);   // 8 pixels a frame
    EXPECT_EQ(moving.drawn, 12u);
    WindowRun trembling = RunWindow(0.001f, false);   // a sixtieth of a pixel a frame
    EXPECT_EQ(trembling.drawn, 1u);
    WindowRun forced = RunWindow(0, true);
    EXPECT_EQ(forced.drawn, 12u);
}

TEST(IdleFrames, WorkPutOffUntilTheFirstFrameRunsAfterItIsDrawn) {
    std::vector<std::string> order;
    if (RunWindow(0, false, &order).code != 0) GTEST_SKIP() << "no window could open here";
    EXPECT_EQ(order, (std::vector<std::string>{"first drawn", "after frame 1"}));
}
