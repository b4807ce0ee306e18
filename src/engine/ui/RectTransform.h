// The layout of a UI node: anchors in its parent's rectangle, a pivot and a size, in
// reference-canvas units (1080×1920 by default; y up). The node's local position x, y is
// its anchored position (the pivot's offset from the anchor point), so clips and tweens
// that move a UI node's local position move it on screen; its rotation and scale turn
// and grow it about the pivot.
//
// The canvas computes each rectangle once per pass (Canvas::Layout); read them after.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's rectangle, from its bottom left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};      // 0..1 of this rectangle
    Vec2 sizeDelta{100, 100};    // the size beyond the anchors' span (the size when they meet)

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("sizeDelta", sizeDelta);
    }

    Vec2 anchoredPosition() const { return node().localPosition().xy(); }
    void SetAnchoredPosition(Vec2 p);
    /// Anchors that meet at one point, with this size around the pivot.
    void SetAnchorAndSize(Vec2 anchor, Vec2 size);
    /// Anchors that span the whole parent (insets 0).
    void Stretch();

    /// Lays out this node's canvas now for the current screen (results are otherwise
    /// those of the last frame's layout; a node laid out never reads zeros).
    void UpdateLayout();

    // Results of the last layout ---------------------------------------------------------
    /// Size in canvas units.
    Vec2 rectSize() const { return size_; }
    /// This node's rectangle space (origin at the pivot, canvas units, y up) to screen pixels.
    const Affine2& toScreen() const { return toScreen_; }
    /// The pivot in screen pixels.
    Vec2 ScreenPosition() const { return toScreen_.Apply({0, 0}); }
    /// The rectangle's bottom-left corner in its own space.
    Vec2 rectMin() const { return {-size_.x * pivot.x, -size_.y * pivot.y}; }
    /// True when the screen pixel lies inside the rectangle.
    bool ContainsScreenPoint(Vec2 pixel) const;

private:
    friend class Canvas;
    Vec2 size_;
    Affine2 toScreen_;
};

}  // namespace engine
