#include "game/content/GameContent.h"

#include "engine/core/Node.h"

namespace kegloop {

using engine::Node;
using engine::Vec3;

void CheckLevelTemplate(const Node& root, const std::string& file, engine::ContentProblems& out) {
    if (root.ChildCount() == 0 || root.children()[0]->name() != "Dynamic")
        out.push_back({file, "/children", "the template's first child must be the node \"Dynamic\" "
                                          "(it holds the balls and the moving content)"});
    if (!root.FindChild("Static"))
        out.push_back({file, "/children", "the template needs a child node \"Static\" (it holds the pins)"});
    // Level objects read their local positions as world positions (a pin's way to fall,
    // a ball's fall line), so the nodes that hold them stay at the origin.
    auto placed = [](const Node& n) {
        return n.localPosition() != Vec3() || n.localEulerAngles() != Vec3() || n.localScale() != Vec3(1, 1, 1);
    };
    if (placed(root))
        out.push_back({file, "", "the template's root must sit at the origin, unturned and unscaled "
                                 "(level objects use local positions as world positions)"});
    for (int i = 0; i < root.ChildCount(); ++i) {
        Node* c = root.GetChild(i);
        if ((c->name() == "Dynamic" || c->name() == "Static") && placed(*c))
            out.push_back({file, "/children/" + std::to_string(i),
                           "\"" + c->name() + "\" must sit at the origin, unturned and unscaled (level "
                           "objects use local positions as world positions)"});
    }
}

}  // namespace kegloop
