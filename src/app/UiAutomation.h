// UI automation for tests, demos and checks, through the real input path (the frame's
// scripted pointer events, as a finger would give them):
//
//  - taps (`--tap TARGET`, in order): each waits until a visible, interactive node that
//    matches TARGET is on screen (topmost under its centre, so a popup's backdrop hides
//    what lies below), then presses on the next frame and releases on the one after; the
//    next tap waits for its own target after that release. TARGET is a registered
//    component type (`ButtonPlayNow`, `NextLevelWin`) or else a node name (`Skip`); of
//    several matches the first in the UI tree's order wins, `TARGET#N` takes the N-th.
//    `TARGET@FRAME` presses at that frame (or, when the target is not up then, as soon as it
//    is). A tap whose target never appears is logged at exit: "tap: no visible TARGET".
//  - autoplay (`--autoplay`): each attempt that is set up plays its level's recorded
//    `solution` as input, frames counted from the attempt's set-up.
//
// Needs the running Application (its input script); without one, it logs and does nothing.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "engine/content/LevelFiles.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace kegloop {
class GameController;
}

namespace kegloop {

struct TapTarget {
    std::string target;  // component type or node name
    int index = 1;       // the N-th visible match, from 1
    int frame = -1;      // press at this frame (-1: as soon as the target is up)
    std::string text;    // as written, for the log
};

/// "NextLevelWin", "LevelButton#3", "Skip@120"; none (with `why`) for a malformed text.
std::optional<TapTarget> ParseTapTarget(const std::string& text, std::string& why);

/// The node `tap` names if it is visible and takes a press now (its centre in pixels in
/// `centre`), or null.
engine::Node* FindTapTarget(engine::Scene& scene, const TapTarget& tap, engine::Vec2* centre = nullptr);

class UiAutomation final : public engine::SceneSystem {
public:
    explicit UiAutomation(engine::Scene& scene) : scene_(scene) {}
    /// Logs the taps never done; stops watching attempts.
    ~UiAutomation() override;

    void AddTap(TapTarget tap) { taps_.push_back(std::move(tap)); }
    /// Each attempt set up from now on plays its level's solution, read from `contentDir`.
    void SetAutoplay(std::string contentDir);
    void LateAdvance(float dt, float unscaledDt) override;

    /// Taps not done yet.
    size_t pendingTaps() const { return taps_.size(); }

private:
    void StepTaps(uint64_t nextFrame);
    void PlaySolution(GameController& gc);
    const engine::LevelSolution* SolutionOf(int mode, int level);

    engine::Scene& scene_;
    std::deque<TapTarget> taps_;
    uint64_t busyUntil_ = 0;  // no new press before this frame (the last release)
    bool autoplay_ = false;
    std::string contentDir_;
    std::map<std::pair<int, int>, std::optional<engine::LevelSolution>> solutions_;
};

}  // namespace kegloop
