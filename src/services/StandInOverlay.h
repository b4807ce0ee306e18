// A full-screen panel drawn in front of everything, for the desktop's stand-ins (the
// advertisement, the store's confirmation). It hangs under the main camera, so it covers
// the view wherever the camera is, and answers which of its buttons the pointer released on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
class Scene;
class TextRenderer;
}  // namespace engine

namespace kegloop {

class StandInOverlay {
public:
    struct Button {
        std::string text;
        engine::Vec2 center;  // in view units: x and y from -1 to 1 (the view's half extents)
        engine::Vec2 size;    // world units
    };

    /// Builds the panel; without a camera (headless) nothing is built and Shown() is false.
    bool Build(engine::Scene& scene, const std::string& title, const std::vector<Button>& buttons);
    bool Shown() const { return bool(root_); }
    /// The line under the title (the countdown).
    void SetMessage(const std::string& text);
    /// The button the primary pointer was released on this frame, or -1.
    int ReleasedButton() const;
    void Destroy();

private:
    engine::Ref<engine::Node> root_;
    engine::Ref<engine::TextRenderer> message_;
    struct Rect {
        engine::Vec2 min, max;  // world
    };
    std::vector<Rect> rects_;
};

}  // namespace kegloop
