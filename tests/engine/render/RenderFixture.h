// A headless scene with a camera and a software device, and pixel reads for the checks.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace rendertest {

// Builds a scene with one orthographic camera on a headless device, draws it, and keeps the result
// as a flat RGBA byte array that tests sample by pixel or by world point. Render() has to run
// before Pixel() or At(), because the array is empty until then. Each successful Render() replaces
// the array, so a test that compares two frames copies it in between. Art is looked up in the
// fixtures folder beside this header.
inline std::string Fixture(const char* name) {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

struct Rgba {
    int r, g, b, a;
};

// Compares in 0..255 steps and leaves alpha out. A wanted channel of 0.5 becomes 127.5, rounds to
// 128, and with the default tolerance accepts 116 to 140.
inline ::testing::AssertionResult Near(Rgba got, engine::Color want, int tolerance = 12) {
    int wr = int(std::lround(want.r * 255)), wg = int(std::lround(want.g * 255)), wb = int(std::lround(want.b * 255));
    if (std::abs(got.r - wr) <= tolerance && std::abs(got.g - wg) <= tolerance && std::abs(got.b - wb) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") wanted (" << wr << ","
                                         << wg << "," << wb << ")";
}

class RenderTest : public ::testing::Test {
protected:
    explicit RenderTest(int w = 180, int h = 320) : width(w), height(h) {
        device = engine::RenderDevice::Headless(w, h);
        engine::Input::SetScreenSize({float(w), float(h)});
        camNode = scene.CreateNode("Main Camera");
        camNode->SetTag("MainCamera");
        camNode->SetLocalPosition({0, 0, -10});
        camera = camNode->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = engine::Color::Black();
    }

    /// Draws the scene and reads it back the way `--screenshot` writes it (through a PNG).
    void Render() {
        scene.System<engine::RenderSystem>().Render(*device);
        // The process id in the name keeps test programs running at the same time from overwriting
        // each other's picture.
        std::string png = (std::filesystem::temp_directory_path() / ("kegloop-render-" + std::to_string(::getpid()) + ".png")).string();
        ASSERT_TRUE(device->SavePng(png));
        int w = 0, h = 0, n = 0;
        // The last argument forces four channels whatever the PNG holds; Pixel() relies on that
        // stride.
        unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
        ASSERT_TRUE(data);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        pixels.assign(data, data + size_t(w) * size_t(h) * 4);
        stbi_image_free(data);
        // Each Render() overwrites the dump, so the last picture of the run is the one that
        // remains.
        if (const char* dump = std::getenv("KEGLOOP_DUMP")) std::filesystem::copy_file(png, dump, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(png);
    }
    Rgba Pixel(int x, int y) const {
        // Rows are stored top first without padding: at width 180, pixel (2, 1) starts at byte
        // (180 + 2) * 4 = 728. Nothing checks the range, so x and y must lie inside the picture.
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    /// The pixel under a world point.
    Rgba At(engine::Vec2 world) const {
        engine::Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return Pixel(int(s.x), int(s.y));
    }

    int width, height;
    engine::Scene scene;
    std::unique_ptr<engine::RenderDevice> device;
    engine::Node* camNode = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

}  // namespace rendertest
