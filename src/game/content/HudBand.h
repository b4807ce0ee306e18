// The HUD's top buttons (replay and pause on the left, the rewarded skip on the right)
// cover the top corners of the level on every screen shape. A level keeps the band under them free of
// anything a player must touch or see: a rope anchor or a plank there hides under a button,
// and a press on it goes to the button. The bands are the union of what the buttons cover
// from a 9:21 phone to a 3:4 tablet, with a margin; a test holds them to the HUD's layout.
#pragma once

#include <string>

#include "engine/content/ContentProblem.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace kegloop {

class HudBand {
public:
    /// A rectangle of the level, world units.
    struct Area {
        const char* under;  ///< the button above it
        engine::Vec2 min, max;
        bool Overlaps(engine::Vec2 lo, engine::Vec2 hi) const {
            return lo.x < max.x && hi.x > min.x && lo.y < max.y && hi.y > min.y;
        }
    };
    static constexpr float kFar = 1000;
    // Each button moves inwards and down as the screen widens: a staircase of corners, each
    // step from one screen shape's inner edge to the next wider one's lower edge (9:21 and
    // 9:16, 5:8, 2:3, 3:4), 0.1 units out, so the shapes between are covered too.
    static constexpr Area kAreas[] = {
        {"the replay button", {-kFar, 6.57f}, {-2.87f, kFar}},
        {"the replay button", {-kFar, 6.49f}, {-3.07f, kFar}},
        {"the replay button", {-kFar, 6.45f}, {-3.49f, kFar}},
        {"the replay button", {-kFar, 6.36f}, {-3.78f, kFar}},
        // The pause button beside replay: on every shape its lower edge stays at 6.67 or
        // above and its inner edge at -1.70 or left of it.
        {"the pause button", {-kFar, 6.62f}, {-1.6f, kFar}},
        {"the skip button", {1.92f, 6.61f}, {kFar, kFar}},
        {"the skip button", {2.23f, 6.54f}, {kFar, kFar}},
        {"the skip button", {2.62f, 6.49f}, {kFar, kFar}},
        {"the skip button", {2.87f, 6.41f}, {kFar, kFar}},
    };

    /// Reports each object of the level (a child of "Dynamic" or "Static") whose colliders
    /// or pictures reach into a band. A check-content check ("HudBand", see RegisterGameContent).
    static void CheckLevel(const engine::Node& root, const std::string& file, engine::ContentProblems& out);
};

}  // namespace kegloop
