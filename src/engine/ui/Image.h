// A UI picture: SVG art stretched over the node's rectangle (or a plain colour without
// art), tinted by `color`, optionally shown only in part: a fill amount that grows
// horizontally, vertically or around the centre (radial, clockwise from the top).
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    ArtRef sprite;                  // empty: a plain rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;           // 0..1
    bool fillFromEnd = false;       // horizontal: from the right; vertical: from the top; radial: anticlockwise
    bool preserveAspect = false;    // fit the art inside the rectangle without stretching

    void Fields(FieldVisitor& v) override {
        Graphic::Fields(v);
        v("sprite", sprite);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount);
        v("fillFromEnd", fillFromEnd);
        v("preserveAspect", preserveAspect);
    }

    void SetSprite(const std::string& path) { if (sprite.Path() != path) sprite.SetPath(path); }
    void SetFillAmount(float f) { fillAmount = Mathf::Clamp01(f); }
    void SetAnimatedSprite(const std::string& path) override { SetSprite(path); }
    std::string AnimatedSprite() const override { return sprite.Path(); }

    void DrawUI(RenderContext& ctx, const RectTransform& rect, float alpha, float canvasScale) override;

private:
    std::shared_ptr<Texture> texture_;
    const void* textureCache_ = nullptr;
    std::string texturePath_;
    int textureW_ = 0, textureH_ = 0;
};

}  // namespace engine
