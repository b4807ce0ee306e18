/*
 * Lays out a node's canvas on demand, sets the anchoring inputs and tests screen points against
 * the last layout. The setters leave size_ and toScreen_ as they were, so a hit test straight
 * after one still uses the old rectangle until the canvas is laid out again.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::UpdateLayout() {
    Canvas* root = nullptr;
    for (Node* n = &node(); n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>()) {
            root = c;
            break;
        }
    if (!root) {
        Log::Warning("RectTransform on '", node().name(), "': not under a Canvas, so it has no layout");
        return;
    }
    root->Layout(Input::ScreenSize());
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 l = node().localPosition();
    node().SetLocalPosition({p.x, p.y, l.z});
}

void RectTransform::SetAnchorAndSize(Vec2 anchor, Vec2 size) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

bool RectTransform::ContainsScreenPoint(Vec2 pixel) const {
    // A matrix with a zero determinant has no inverse, so this test must come before Inverse().
    float det = toScreen_.a * toScreen_.d - toScreen_.b * toScreen_.c;
    if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing
    Vec2 p = toScreen_.Inverse().Apply(pixel);
    // With size (100, 50) and pivot (0.5, 0.5) the rectangle runs from (-50, -25) to (50, 25),
    // edges included.
    Vec2 lo = rectMin();
    return p.x >= lo.x && p.y >= lo.y && p.x <= lo.x + size_.x && p.y <= lo.y + size_.y;
}

}  // namespace engine
