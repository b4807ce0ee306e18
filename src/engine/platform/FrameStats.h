// Frame timing for the developer overlay (F9): frame, update, physics and render times in
// milliseconds, smoothed over the last frames.
#pragma once

#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"

namespace engine {

struct FrameTimes {
    float frameMs = 0;     // whole frame, input to present
    float updateMs = 0;    // the scene's frame minus its physics
    float physicsMs = 0;   // the systems' fixed steps
    float renderMs = 0;    // drawing and present
};

class FrameStats final : public ScreenPass {
public:
    /// Adds one frame's times (the shown figures are smoothed).
    void Add(const FrameTimes& t);
    const FrameTimes& smoothed() const { return smoothed_; }
    const FrameTimes& last() const { return last_; }

    bool visible = false;
    int ScreenOrder() const override { return 1 << 30; }
    void DrawScreen(RenderContext& ctx) override;

private:
    FrameTimes last_, smoothed_;
    bool first_ = true;
    TextLayout layout_;
    std::string text_;
};

}  // namespace engine
