// Vector art: placeholders for bad files, straight alpha, declared pivots and size steps.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;
using rendertest::Near;

namespace {
// Draws SVG files through SpriteRenderer and checks both the pixels and the art cache behind them.
// The tests build nodes in the fixture's scene, call Render and then sample the picture with At or
// query device->art() for file information, textures and counts. Together they cover bad files,
// alpha blending, root attributes and the rounding of texture sizes.
class ArtTest : public rendertest::RenderTest {};
}  // namespace

TEST_F(ArtTest, BrokenOrMissingArtDrawsThePlaceholderAndLogsOneErrorPerFile) {
    struct Case { const char* name; std::string path; const char* says; };
    const Case cases[] = {
        {"unfinished XML", rendertest::Fixture("broken.svg"), "not valid SVG"},
        {"missing file", rendertest::Fixture("no-such-art.svg"), "missing file"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the earlier file's error out of this count.
        Log::Capture log;
        Node* n = scene.CreateNode("bad");
        auto* s = n->AddComponent<SpriteRenderer>();
        s->sprite.SetPath(c.path);
        s->size = {2, 2};
        Render();
        Render();   // drawn again: still one line
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(c.says)) << c.name;
        EXPECT_TRUE(log.Contains(c.path)) << c.name;
        EXPECT_EQ(device->art().Get(c.path, 64, 64), device->art().Placeholder()) << c.name;
        // The checker's magenta and black show where the art would be.
        int magenta = 0;
        // The sprite covers -1 to 1 on both axes, so this row of about 18 samples stays inside it.
        // Only some can be magenta, as the checker's other squares are black.
        for (float x = -0.9f; x < 0.9f; x += 0.1f) {
            rendertest::Rgba p = At({x, 0.5f});
            magenta += p.r > 240 && p.g < 15 && p.b > 240;
        }
        EXPECT_GT(magenta, 3) << c.name;
        // Removes the sprite at once so that it is not drawn again in the next case, over the same
        // spot.
        scene.DestroyImmediate(n);
    }
}

TEST_F(ArtTest, PremultipliedCairoPixelsAreBlendedAsStraightAlpha) {
    camera->backgroundColor = Color::White();
    auto* s = scene.CreateNode("half")->AddComponent<SpriteRenderer>();
    s->sprite.SetPath(rendertest::Fixture("half-red.svg"));
    s->size = {2, 2};
    Render();
    // Half red over white is pink; premultiplied pixels blended as straight would come out darker.
    EXPECT_TRUE(Near(At({0, 0}), Color{1, 0.5f, 0.5f, 1}, 6));
}

TEST_F(ArtTest, RootAttributesGiveSizePixelsPerUnitAndPivotAndBadOnesFallBack) {
    const SvgInfo& pivot = device->art().Info(rendertest::Fixture("pivot.svg"));
    EXPECT_EQ(pivot.size, (Vec2{50, 200}));   // from the viewBox alone
    EXPECT_EQ(pivot.pixelsPerUnit, 50);
    EXPECT_EQ(pivot.pivot, (Vec2{0.5f, 0}));
    Log::Capture log;
    const SvgInfo& bad = device->art().Info(rendertest::Fixture("bad-attributes.svg"));
    // Bad attributes do not make the file broken: each one is logged by name and replaced by its
    // default, 100 pixels per unit and a centred pivot.
    EXPECT_FALSE(bad.broken);
    EXPECT_EQ(bad.pixelsPerUnit, 100);
    EXPECT_EQ(bad.pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(log.Contains("data-pixels-per-unit"));
    EXPECT_TRUE(log.Contains("data-pivot"));
}

TEST_F(ArtTest, SizesRoundUpInSmallStepsSoScalingMakesFewTextures) {
    int previous = 0;
    for (int px = 1; px <= 5000; px += 7) {
        int q = ArtCache::QuantizeSize(px);
        // Rounding down would stretch a texture that is too small, so the result may fall below
        // the request only past 4096.
        EXPECT_GE(q, std::min(px, 4096));
        // Allows about 5 percent extra: 1000 may become at most 1051. The floor of 17 leaves room
        // for coarser steps at tiny sizes, where 5 percent is less than a pixel.
        EXPECT_LE(q, std::max(px * 105 / 100 + 1, 17)) << px;
        EXPECT_GE(q, previous);
        previous = q;
    }
    // A sprite scaled from 1x to 2x in 60 frames makes about 16 textures, not 60.
    auto* s = scene.CreateNode("grow")->AddComponent<SpriteRenderer>();
    s->sprite.SetPath(rendertest::Fixture("circle.svg"));
    // Counted before the first Render so that only this sprite's textures are measured.
    size_t before = device->art().TextureCount();
    for (int f = 0; f <= 60; ++f) {
        float k = 1 + float(f) / 60;
        s->node().SetLocalScale({k, k, 1});
        Render();
    }
    size_t made = device->art().TextureCount() - before;
    // Doubling in steps of 5 percent takes about 14 steps, since 1.05 to the power 14 is about
    // 1.98. Fewer than 10 textures would mean steps that are too coarse, more than 20 too little
    // sharing.
    EXPECT_GE(made, 10u);
    EXPECT_LE(made, 20u);
}
