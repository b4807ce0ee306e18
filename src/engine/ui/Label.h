// UI text: the render layer's text engine (markup `<size=N>`, `<color=#rrggbb>`, line
// breaks) placed in the node's rectangle, optionally wrapped to its width. Sizes are in
// canvas units. Labels do not take the pointer unless asked, so a label on a button never
// hides the button.
//
// Text that stays the same from one frame to the next is baked into one texture and drawn
// as a single copy; the frame its text, size or style changes it is drawn glyph by glyph,
// so a counter that changes every frame never makes a texture per frame.
#pragma once

#include <string>

#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Label : public Graphic {
    ENGINE_COMPONENT(Label)
public:
    std::string text;
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;  // where the block sits in the rectangle
    HorizontalAlign lineAlignment = HorizontalAlign::Center;
    float lineSpacing = 1;
    bool richText = true;
    bool shrinkToFit = false;  // scale down text wider or taller than the rectangle
    bool wordWrap = false;     // break lines that are wider than the rectangle

    Label() { raycastTarget = false; }
    void Fields(FieldVisitor& v) override {
        Graphic::Fields(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("lineAlignment", lineAlignment);
        v("lineSpacing", lineSpacing);
        v("richText", richText);
        v("shrinkToFit", shrinkToFit);
        v("wordWrap", wordWrap);
    }

    void SetText(std::string t) { text = std::move(t); }
    /// Size of the laid-out text in pixels at the last draw.
    Vec2 drawnSize() const { return layout_.size; }
    /// Lines of the laid-out text at the last draw.
    int drawnLines() const { return int(layout_.lines.size()); }

    void DrawUI(RenderContext& ctx, const RectTransform& rect, float alpha, float canvasScale) override;

private:
    TextLayout layout_;
    std::string laidText_;
    float laidScale_ = -1;
    Vec2 laidRect_{-1, -1};      // rectangle size in canvas units at the last layout
    bool laidShrink_ = false;
    TextStyle laidStyle_;
    BakedText baked_;
    const void* bakedFor_ = nullptr;  // the glyph cache the texture belongs to
};

}  // namespace engine
