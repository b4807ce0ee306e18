/*
 * Lays out, draws and hit-tests a UI tree with one recursive traversal, told apart by a pass
 * value. Root sets the scale and the canvas rectangle, Visit handles a node's components and
 * children, and Walk places each child before visiting it in turn. Rectangles are therefore
 * recomputed in every pass, and the draw and the raycast read what that same pass has just
 * written.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Screen pixels per canvas unit, or 1 when a size is not positive, which also keeps the logarithms
// defined. With a 1080x1920 reference, a 2160x1920 screen and a match of 0.5, the logs are 1 and 0
// and the scale is about 1.41; fitHeight would cap it at 1.
float Canvas::ScaleFor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blended in log space, so a half match sits between the two scales evenly.
    float logW = std::log2(screen.x / referenceResolution.x), logH = std::log2(screen.y / referenceResolution.y);
    float scale = std::exp2(logW + (logH - logW) * m);
    return fitHeight ? std::min(scale, screen.y / referenceResolution.y) : scale;
}

void Canvas::OnEnable() {
    // Written as a negation so that NaN is replaced too.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) {
        Log::Error("Canvas on '", node().name(), "': referenceResolution ", referenceResolution.x, "x",
                   referenceResolution.y, " must be positive; using 1080x1920");
        referenceResolution = {1080, 1920};
    }
    scene().System<RenderSystem>().AddScreenPass(this);
    scene().System<UISystem>().Add(this);
}

void Canvas::OnDisable() {
    if (auto* r = scene().FindSystem<RenderSystem>()) r->RemoveScreenPass(this);
    if (auto* u = scene().FindSystem<UISystem>()) u->Remove(this);
}

void Canvas::Update() { scene().System<UISystem>().Route(); }

void Canvas::Walk(Node& n, const Affine2& parentToScreen, Vec2 parentLo, Vec2 parentSize, float alpha, Pass pass,
                  RenderContext* ctx) {
    RectTransform* rt = n.GetComponent<RectTransform>();
    // A node without a RectTransform is anchored at the middle of its parent's rectangle.
    Vec2 aMin{0.5f, 0.5f}, aMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, delta;
    if (rt) aMin = rt->anchorMin, aMax = rt->anchorMax, pivot = rt->pivot, delta = rt->sizeDelta;
    Vec2 anchorLo{parentLo.x + parentSize.x * aMin.x, parentLo.y + parentSize.y * aMin.y};
    Vec2 anchorHi{parentLo.x + parentSize.x * aMax.x, parentLo.y + parentSize.y * aMax.y};
    Vec2 span = anchorHi - anchorLo;
    // Anchors that meet give a span of zero, so sizeDelta is the whole size. Anchors 0 to 1 in a
    // parent 1000 wide with a delta of -40 give 960.
    Vec2 size = span + delta;
    Vec2 at{anchorLo.x + span.x * pivot.x, anchorLo.y + span.y * pivot.y};
    // The local position is an offset from the pivot's point between the anchors.
    at += n.localPosition().xy();
    Vec3 s = n.localScale();
    Affine2 toScreen = parentToScreen * Affine2::TRS(at, n.localRotation(), {s.x, s.y});
    if (rt) {
        rt->size_ = size;
        rt->toScreen_ = toScreen;
    }
    Visit(n, toScreen, size, pivot, alpha, pass, ctx);
}

void Canvas::Visit(Node& n, const Affine2& toScreen, Vec2 size, Vec2 pivot, float alpha, Pass pass,
                   RenderContext* ctx) {
    // Groups come in a loop of their own so that they affect this node's graphics whatever the
    // component order. Two groups of 0.5 leave 0.25, and a group that blocks no raycasts ends the
    // hit test for the whole subtree.
    for (auto& comp : n.components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(comp.get()); g && g->IsActiveAndEnabled()) {
            alpha *= g->alpha;
            if (pass == Pass::Raycast && !g->blocksRaycasts) return;
        }
    }
    if (pass != Pass::Layout) {
        RectTransform* rt = n.GetComponent<RectTransform>();
        for (auto& comp : n.components()) {
            if (pass == Pass::Draw)
                if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get()); ps && ps->IsActiveAndEnabled()) {
                    ps->DrawParticles(*ctx, toScreen);
                    continue;
                }
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !rt || !g->IsActiveAndEnabled()) continue;
            if (pass == Pass::Draw) g->DrawUI(*ctx, *rt, alpha, scale_);
            else if (g->raycastTarget && rt->ContainsScreenPoint(rayPixel_)) rayHit_ = g;
        }
    }
    // The grid writes the children's anchors, sizes and positions, so it must run before Walk
    // reads them.
    if (auto* grid = n.GetComponent<GridLayout>(); grid && grid->IsActiveAndEnabled()) grid->Arrange(n, size);
    // The node's origin is its pivot: a width of 200 with pivot 0.25 starts at -50.
    Vec2 lo{-size.x * pivot.x, -size.y * pivot.y};
    for (size_t i = 0; i < n.children().size(); ++i) {
        Node& child = *n.children()[i];
        if (!child.activeSelf()) continue;
        if (child.GetComponent<Canvas>()) continue;  // a nested canvas is a root of its own
        Walk(child, toScreen, lo, size, alpha, pass, ctx);
    }
}

// The canvas's own rectangle: origin at the screen's centre, y up, canvas units.
Affine2 Canvas::Root(Vec2 screen) {
    scale_ = ScaleFor(screen);
    rootSize_ = screen / scale_;
    // The negative y scale turns y up into the screen's y down: on a 1920 pixel high screen at
    // scale 1, canvas y 960 lands on pixel row 0.
    Affine2 toScreen{scale_, 0, 0, -scale_, screen.x * 0.5f, screen.y * 0.5f};
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->size_ = rootSize_;
        rt->toScreen_ = toScreen;
    }
    return toScreen;
}

void Canvas::Layout(Vec2 screen) {
    Affine2 root = Root(screen);
    Visit(node(), root, rootSize_, {0.5f, 0.5f}, 1, Pass::Layout, nullptr);
}

Graphic* Canvas::Raycast(Vec2 pixel) {
    Affine2 root = Root(Input::ScreenSize());
    rayPixel_ = pixel;
    // Cleared first, so a miss returns null and not the previous hit.
    rayHit_ = nullptr;
    Visit(node(), root, rootSize_, {0.5f, 0.5f}, 1, Pass::Raycast, nullptr);
    return rayHit_;
}

void Canvas::DrawScreen(RenderContext& ctx) {
    if (!IsActiveAndEnabled()) return;
    Affine2 root = Root({float(ctx.targetWidth()), float(ctx.targetHeight())});
    Visit(node(), root, rootSize_, {0.5f, 0.5f}, 1, Pass::Draw, &ctx);
}

}  // namespace engine
