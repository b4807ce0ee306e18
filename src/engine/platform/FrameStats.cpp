/*
 * Keeps a running average of each frame's times and draws the averages as a text panel in the top
 * left corner of the target. Add updates them whether or not the panel is visible, so the figures
 * have already settled when DrawScreen first shows them.
 */
#include "engine/platform/FrameStats.h"

#include <cstdio>

#include "engine/render/RenderContext.h"

namespace engine {

void FrameStats::Add(const FrameTimes& t) {
    last_ = t;
    // The first sample is taken whole; blended in, the figures would climb slowly from 0.
    if (first_) {
        smoothed_ = t;
        first_ = false;
        return;
    }
    constexpr float k = 0.1f;  // about the last ten frames
    // With a figure at 16 ms, one 26 ms frame moves it to 17.
    smoothed_.frameMs += (t.frameMs - smoothed_.frameMs) * k;
    smoothed_.updateMs += (t.updateMs - smoothed_.updateMs) * k;
    smoothed_.physicsMs += (t.physicsMs - smoothed_.physicsMs) * k;
    smoothed_.renderMs += (t.renderMs - smoothed_.renderMs) * k;
}

void FrameStats::DrawScreen(RenderContext& ctx) {
    if (!visible) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "frame   %5.2f ms\nupdate  %5.2f ms\nphysics %5.2f ms\nrender  %5.2f ms",
                  double(smoothed_.frameMs), double(smoothed_.updateMs), double(smoothed_.physicsMs),
                  double(smoothed_.renderMs));
    float scale = float(ctx.targetHeight()) / 1920.0f;
    if (text_ != buf) {
        text_ = buf;
        TextStyle style{30, Color::Hex(0xf4f1de), HorizontalAlign::Left, 1, false};
        TextEngine::Get().Layout(text_, style, scale, layout_);
    }
    float pad = 16 * scale;
    ctx.FillRect({pad, pad, layout_.size.x + 2 * pad, layout_.size.y + 2 * pad}, Color{0, 0, 0, 0.6f});
    ctx.DrawText(layout_, {2 * pad, 2 * pad});
}

}  // namespace engine
