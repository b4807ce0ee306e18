// Makes the game's sounds (synthesized from their recipes) a few at a time over the first
// frames instead of all before the first one: the home screen is up and takes a press at
// once, and play never makes a sound in the frame that first needs it, because a level's
// start finishes whatever is left (Finish). The synthesizer's wave tables, the costliest
// part (about 40 ms), are made on a worker thread while the scene loads.
#pragma once

#include <deque>
#include <future>
#include <string>

#include "engine/core/Scene.h"

namespace kegloop {

class SoundWarmUp final : public engine::SceneSystem {
public:
    explicit SoundWarmUp(engine::Scene&);
    ~SoundWarmUp() override;
    /// Queues every recipe and sound file under `folder` (under the content folder).
    void Add(const std::string& folder);
    /// Makes the rest now (before the first frame has run: in the second frame's advance,
    /// after the first picture is on screen).
    void Finish();
    /// Makes sounds for up to `budgetMs` of this frame.
    void LateAdvance(float dt, float unscaledDt) override;
    size_t pending() const { return queue_.size(); }

    float budgetMs = 2;

private:
    bool TablesReady(bool wait);
    std::deque<std::string> queue_;
    std::future<void> tables_;
    uint64_t framesRun_ = 0;
    bool finishPending_ = false;
};

}  // namespace kegloop
