// The headless application: frames on a virtual clock, screenshots, the F9 overlay.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

using namespace engine;

namespace {

// Runs the application without a window and judges it by its exit code, its state and the PNG it
// leaves behind. Each test fills an AppOptions and passes BlueCamera to Run as the scene setup;
// the tests that expect a picture load it back through Picture and look at single pixels. The
// process id in the temporary names keeps test processes running at the same time from overwriting
// each other's files.
std::string TempPng(const char* name) {
    return (std::filesystem::temp_directory_path() / ("kegloop-" + std::to_string(::getpid()) + "-" + name)).string();
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Asks for 4 channels whatever the file holds, so rgba has w * h * 4 bytes and Rgb can step by
    // 4. A failed load returns false and leaves rgba as it was.
    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!p) return false;
        rgba.assign(p, p + size_t(w) * size_t(h) * 4);
        stbi_image_free(p);
        return true;
    }
    // Packs a pixel as 0xRRGGBB and drops alpha, so the result compares directly with the number
    // given to Color::Hex. The caller keeps x below w and y below h.
    uint32_t Rgb(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

void BlueCamera(Scene& s, Application&) {
    Node* n = s.CreateNode("cam");
    n->SetLocalPosition({0, 0, -10});
    n->AddComponent<Camera>()->backgroundColor = Color::Hex(0x2040a0);
}

}  // namespace

TEST(Application, HeadlessRunsExactFramesAndWritesTheLastAsAPicture) {
    std::string shot = TempPng("shot.png");
    AppOptions o;
    o.headless = true;
    o.frames = 30;
    o.screenshot = shot;
    o.width = 90;
    o.height = 160;
    Application app(o);
    ASSERT_EQ(app.Run(BlueCamera), 0);
    EXPECT_EQ(app.scene().time().frameCount, 30u);
    // 30 frames of 1/60 second give 0.5 on the virtual clock, however long the run really took.
    EXPECT_NEAR(app.scene().time().unscaledTime, 0.5, 1e-9);
    Picture p;
    ASSERT_TRUE(p.Load(shot));
    EXPECT_EQ(p.w, 90);
    EXPECT_EQ(p.h, 160);
    EXPECT_EQ(p.Rgb(45, 80), 0x2040a0u);
    EXPECT_GE(app.firstFrameMs(), 0);
    std::filesystem::remove(shot);
}

TEST(Application, F9ShowsTheFrameTimeOverlay) {
    std::string plain = TempPng("plain.png"), overlay = TempPng("overlay.png");
    for (const std::string& shot : {plain, overlay}) {
        AppOptions o;
        o.headless = true;
        o.frames = 5;
        o.screenshot = shot;
        Application app(o);
        if (shot == overlay) {
            InputEvent f9;
            f9.type = InputEvent::Type::KeyDown;
            f9.key = Key::F9;
            // Frame 1 of 5 leaves later frames to show the overlay before the last one is saved.
            app.script().Add(1, f9);
        }
        ASSERT_EQ(app.Run(BlueCamera), 0);
        EXPECT_EQ(app.stats().visible, shot == overlay);
    }
    Picture a, b;
    ASSERT_TRUE(a.Load(plain));
    ASSERT_TRUE(b.Load(overlay));
    // The overlay's dark panel and light text sit at the top left; the rest is unchanged.
    int changed = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) changed += a.Rgb(x, y) != b.Rgb(x, y);
    // The area has 200 * 120 = 24000 pixels, so about a twelfth of them must differ.
    EXPECT_GT(changed, 2000);
    EXPECT_EQ(a.Rgb(400, 800), b.Rgb(400, 800));
    std::filesystem::remove(plain);
    std::filesystem::remove(overlay);
}

TEST(Application, AnUnwritablePictureIsAnErrorNotACrash) {
    Log::Capture log;
    AppOptions o;
    o.headless = true;
    o.frames = 0;
    o.screenshot = "/nonexistent-dir/shot.png";
    Application app(o);
    EXPECT_EQ(app.Run(BlueCamera), 1);
    EXPECT_TRUE(log.Contains("/nonexistent-dir/shot.png"));
}
