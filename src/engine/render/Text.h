// Text: fonts found through fontconfig (a rounded display face, a plain face for other
// scripts and symbols, WenQuanYi Micro Hei for Chinese, Japanese and Korean), picked per
// glyph because SDL_ttf has no fallback of its own. Markup: `<size=N>`, `<color=#rrggbb>`
// (or #rrggbbaa) with their closing tags, and line breaks ("\n" or a newline). Unknown
// tags are shown as written. Lines wrap to a width when the style gives one. Layout is in
// pixels; glyphs are rasterized once per face, pixel size and code point and kept as
// textures by the device's GlyphCache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

enum class HorizontalAlign { Left, Center, Right };
/// Where a text block sits relative to its anchor point or inside its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
    float size = 36;                 ///< font size in style units (markup sizes use them too)
    Color color = Color::White();
    HorizontalAlign align = HorizontalAlign::Center;   ///< lines within the block
    float lineSpacing = 1;
    bool richText = true;            ///< false: tags are shown as written
    /// Lines longer than this many style units break at the last blank before it (or
    /// between characters when a word, or Chinese and Japanese text, has none); 0: no wrapping.
    float wrapWidth = 0;
};

struct GlyphPlacement {
    uint32_t codepoint;
    uint16_t face;        // index into TextEngine's faces
    uint16_t pixelSize;
    Vec2 position;        // pen x and the top of the font's box (baseline - ascent), pixels from the block's top left
    Color color;
};

struct TextLine {
    int firstGlyph = 0, glyphCount = 0;
    float width = 0, height = 0;
    float top = 0;        // pixels from the block's top
    float baseline = 0;   // pixels from the line's top
};

struct TextLayout {
    std::vector<GlyphPlacement> glyphs;
    std::vector<TextLine> lines;
    Vec2 size;            // pixels
    void Clear() { glyphs.clear(); lines.clear(); size = {}; }
    /// The block's top left for an anchor point or a rectangle (x, y, w, h in pixels).
    Vec2 Place(TextAnchor anchor, Vec2 rectTopLeft, Vec2 rectSize = {}) const;
};

class TextEngine {
public:
    /// The process-wide engine; finds its fonts on first use.
    static TextEngine& Get();
    /// Closes the fonts and fontconfig (call once at exit, after the last device).
    static void Shutdown();

    /// Lays out `text` with every size multiplied by `pixelScale`; `out` is reused.
    void Layout(std::string_view text, const TextStyle& style, float pixelScale, TextLayout& out);
    /// Size in pixels of the laid-out text.
    Vec2 Measure(std::string_view text, const TextStyle& style, float pixelScale);

    /// The font of face `face` at `pixelSize` (opened on first use); null when missing.
    TTF_Font* Font(int face, int pixelSize);
    int FaceCount() const { return int(faces_.size()); }
    /// Font file and family of a face, for logs and tests.
    const std::string& FacePath(int face) const { return faces_[size_t(face)].path; }
    const std::string& FaceFamily(int face) const { return faces_[size_t(face)].family; }
    /// The first face that has `codepoint`, 0 when none has it.
    int FaceFor(uint32_t codepoint, int pixelSize);

private:
    TextEngine();
    ~TextEngine();
    struct Face {
        std::string family, path;
        int index = 0;
    };
    struct Run {   // parse state
        float size;
        Color color;
    };
    void FindFaces();

    std::vector<Face> faces_;
    std::unordered_map<uint64_t, TTF_Font*> fonts_;  // face << 32 | size
    std::unordered_map<uint32_t, uint8_t> faceOf_;   // code point -> first face that has it
    std::vector<Run> sizeStack_, colorStack_;
    bool ttfReady_ = false;
};

/// A whole text block drawn once into one texture (one copy per frame instead of one per glyph).
struct BakedText {
    std::shared_ptr<Texture> texture;   // null when there is nothing to show
    Vec2 offset;                        // from the block's top left to the texture's, pixels
};

/// Glyph textures of one renderer (white; drawn tinted).
class GlyphCache {
public:
    struct Glyph {
        std::shared_ptr<Texture> texture;   // null for blanks
        std::vector<uint8_t> coverage;      // width*height alpha, for baking
        int offsetX = 0;                    // from the pen to the texture's left edge
        int advance = 0;
        int width = 0, height = 0;
    };
    explicit GlyphCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    const Glyph& Get(int face, int pixelSize, uint32_t codepoint);
    /// The layout composited (markup colours included) into one texture; draw it tinted.
    BakedText Bake(const TextLayout& layout);
    size_t Size() const { return glyphs_.size(); }
    void Clear() { glyphs_.clear(); }

private:
    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace engine
