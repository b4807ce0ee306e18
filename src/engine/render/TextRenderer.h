// Text in the world: `fontSize` style units of `characterSize` world units each, anchored
// at the node, turned and scaled with it.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace engine {

class TextRenderer : public Renderer {
    ENGINE_COMPONENT(TextRenderer)
public:
    std::string text;
    float fontSize = 36;
    float characterSize = 0.02f;       ///< world units per font size unit
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    HorizontalAlign alignment = HorizontalAlign::Center;
    float lineSpacing = 1;
    bool richText = true;

    void Fields(FieldVisitor& v) override {
        Renderer::Fields(v);
        v("text", text);
        v("fontSize", fontSize);
        v("characterSize", characterSize);
        v("color", color);
        v("anchor", anchor);
        v("alignment", alignment);
        v("lineSpacing", lineSpacing);
        v("richText", richText);
    }

    void Draw(RenderContext& ctx) override;

private:
    TextLayout layout_;
    BakedText baked_;
    const void* bakedFor_ = nullptr;   // the glyph cache the texture belongs to
    std::string laidText_;
    float laidScale_ = -1;
    TextStyle laidStyle_;
};

}  // namespace engine
