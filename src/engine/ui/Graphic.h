// Base of what a canvas draws (images, labels): a colour and whether it takes the
// pointer. A graphic needs a RectTransform on its node; one is added when missing.
#pragma once

#include "engine/anim/AnimatedVisual.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class RenderContext;
class RectTransform;

class Graphic : public Component, public AnimatedVisual {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // the pointer can hit it (and whatever lies below is covered)

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v("color", color);
        v("raycastTarget", raycastTarget);
    }
    void Awake() override;

    /// Draws with the node's layout; `alpha` is the product of the canvas groups above.
    virtual void DrawUI(RenderContext& ctx, const RectTransform& rect, float alpha, float canvasScale) = 0;

    Color AnimatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }

    /// A multiplier buttons set for their pressed and disabled looks.
    Color stateTint = Color::White();
    Color DrawColor(float alpha) const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * alpha};
    }
};

}  // namespace engine
