// The root of a screen-space UI: a rectangle of reference units (1080×1920 unless set)
// scaled to the window, matching its width, its height or a blend (`matchWidthOrHeight`
// 0 = width, 1 = height, like a phone game that must show the whole height). Every node
// below is laid out by its RectTransform; graphics draw in tree order, so later siblings
// and children cover earlier ones. A canvas draws after the cameras, canvases in
// `sortingOrder`, and takes part in pointer routing (UISystem).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Graphic;
class RectTransform;

class Canvas : public Component, public ScreenPass {
    ENGINE_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    /// Never larger than the scale that shows the reference height whole: on a window wider
    /// than the reference (landscape) the UI keeps its size beside a world fitted by height.
    bool fitHeight = false;
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("fitHeight", fitHeight);
        v("sortingOrder", sortingOrder);
    }

    /// Screen pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFor(Vec2 screen) const;
    /// The canvas size in canvas units for a screen of `screen` pixels.
    Vec2 SizeFor(Vec2 screen) const { return screen / ScaleFor(screen); }
    /// Pixels per canvas unit at the last layout.
    float scaleFactor() const { return scale_; }

    /// Lays out every rectangle below for a screen of `screen` pixels.
    void Layout(Vec2 screen);
    /// The topmost graphic under `pixel` that takes the pointer (after Layout), or null.
    Graphic* Raycast(Vec2 pixel);

    int ScreenOrder() const override { return sortingOrder; }
    void DrawScreen(RenderContext& ctx) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Pass { Layout, Draw, Raycast };
    // Lays out `n` in its parent's rectangle, then visits it.
    void Walk(Node& n, const Affine2& parentToScreen, Vec2 parentLo, Vec2 parentSize, float alpha, Pass pass,
              RenderContext* ctx);
    // Draws or hit-tests `n`'s graphics, arranges a grid, and walks its children.
    void Visit(Node& n, const Affine2& toScreen, Vec2 size, Vec2 pivot, float alpha, Pass pass, RenderContext* ctx);
    Affine2 Root(Vec2 screen);
    float scale_ = 1;
    Vec2 rootSize_;
    Vec2 rayPixel_;
    Graphic* rayHit_ = nullptr;
};

}  // namespace engine
