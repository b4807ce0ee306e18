// A full-screen panel in front of everything, for the desktop's stand-ins (the
// advertisement, the store's confirmation). It is a screen-space canvas above every other
// one: it draws over the HUD and the panels, and its backdrop takes every press, so nothing
// underneath (a panel's replay button, the HUD's skip button) is pressed through it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Label;
class Node;
class Scene;
}  // namespace engine

namespace kegloop {

class StandInOverlay {
public:
    struct Button {
        std::string text;
        engine::Vec2 center;  // in view units: x and y from -1 to 1 across the screen
        engine::Vec2 size;    // canvas units (the canvas is 1080 wide)
    };

    /// Builds the panel (replacing one already shown).
    bool Build(engine::Scene& scene, const std::string& title, const std::vector<Button>& buttons);
    bool Shown() const { return bool(root_); }
    /// The line under the title (the countdown).
    void SetMessage(const std::string& text);
    /// The index of the button clicked since the last call, or -1.
    int ReleasedButton();
    void Destroy();

private:
    engine::Ref<engine::Node> root_;
    engine::Ref<engine::Label> message_;
    std::shared_ptr<int> clicked_;  // shared with the buttons' click actions
};

}  // namespace kegloop
