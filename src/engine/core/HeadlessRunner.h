// The headless clock: frames of exactly 1/60 s of virtual real time, with scripted input
// applied before each frame. Deterministic, replayable and faster than real time.
#pragma once

#include <functional>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace engine {

class HeadlessRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit HeadlessRunner(Scene& scene) : scene_(scene) {}
    void SetScript(InputScript script) { script_ = std::move(script); }
    /// Called after each frame (rendering, prefs commits...).
    void SetAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }
    /// Runs `frames` frames; stops early when `until` becomes true. Returns frames run.
    int Run(int frames, const std::function<bool()>& until = {});
    /// Frames run so far (the index of the next frame's script events).
    uint64_t frame() const { return frame_; }

private:
    Scene& scene_;
    InputScript script_;
    std::function<void()> afterFrame_;
    uint64_t frame_ = 0;
};

}  // namespace engine
