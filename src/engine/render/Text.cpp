/*
 * Turns marked-up UTF-8 text into placed glyphs, and glyphs into textures. A single TextEngine
 * finds the font files and opens them per pixel size; its Layout picks a face for each code point,
 * breaks lines and records positions in pixels. GlyphCache rasterizes such glyphs with the
 * engine's fonts, and Bake blends a whole layout into one texture. Positions count from the
 * block's top left throughout, so a layout can be baked first and placed on screen later. Parse
 * stacks and work buffers are shared between calls, so calls must not overlap on several threads.
 */
#include "engine/render/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

TextEngine* gEngine = nullptr;

// Decodes one UTF-8 code point at `i`, advancing it; bad bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto b = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t c = b(i);
    // The top bits of the first byte give the length; 0 marks a byte that cannot start a
    // character. E4 BD A0 has length 3 and builds up as 0x4, 0x13D, 0x4F60.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        uint8_t cc = b(i + size_t(k));
        // Skips just the first byte, so the byte that broke the sequence is read again as a
        // possible start and a good character after a cut-off one is kept.
        if ((cc >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(len);
    return cp;
}

// Takes a colour name in upper or lower case, #rrggbb or #rrggbbaa, with or without double quotes.
// On false `out` is untouched and Layout shows the tag as written.
bool ParseHexColor(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    struct Named { const char* name; uint32_t rgb; };
    static const Named kNames[] = {{"white", 0xffffff}, {"black", 0x000000}, {"red", 0xff0000}, {"green", 0x00ff00},
                                   {"blue", 0x0000ff}, {"yellow", 0xffff00}, {"orange", 0xffa500}, {"grey", 0x808080},
                                   {"gray", 0x808080}};
    for (const Named& n : kNames)
        if (v.size() == std::strlen(n.name) && strncasecmp(v.data(), n.name, v.size()) == 0) {
            out = Color::Hex(n.rgb);
            return true;
        }
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    uint32_t value = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        char ch = v[i];
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0) return false;
        value = value * 16 + uint32_t(d);
    }
    // Eight digits fill the 32 bits exactly: #ff000080 splits into the colour 0xff0000 and the
    // alpha 0x80, which is 128 / 255 or about 0.5.
    out = v.size() == 7 ? Color::Hex(value) : Color::Hex(value >> 8, float(value & 255) / 255.0f);
    return true;
}

bool IsBlank(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

}  // namespace

// Fonts -----------------------------------------------------------------------------------

TextEngine& TextEngine::Get() {
    if (!gEngine) gEngine = new TextEngine();
    return *gEngine;
}

// The engine goes first, so its fonts are closed before fontconfig is. A later Get would build a
// new engine and search for fonts again.
void TextEngine::Shutdown() {
    delete gEngine;
    gEngine = nullptr;
    FcFini();
}

TextEngine::TextEngine() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("Text: SDL_ttf cannot start: ", TTF_GetError(), "; text will not show");
        // faces_ stays empty here, so Layout gives an empty result and Font gives null.
        return;
    }
    ttfReady_ = true;
    FindFaces();
}

TextEngine::~TextEngine() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

// Fills faces_ in order of preference, at most one face per slot. A slot without a match adds
// nothing, so a face index is a position in the list and not a fixed role: with no display font,
// the face for other scripts becomes 0, the index FaceFor falls back to.
void TextEngine::FindFaces() {
    if (!FcInit()) {
        Log::Error("Text: fontconfig cannot start; text will not show");
        return;
    }
    // Each slot takes the first family fontconfig really has: it always answers with some
    // font, so the family it matched is compared with the one asked for.
    struct Want { std::vector<const char*> families; const char* style; const char* role; };
    const Want wants[] = {
        {{"Comfortaa", "Quicksand", "DejaVu Sans"}, "bold", "display"},
        {{"DejaVu Sans", "Noto Sans", "Liberation Sans"}, nullptr, "other scripts"},
        {{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback"}, nullptr, "Chinese, Japanese and Korean"},
    };
    for (const Want& want : wants) {
        bool found = false;
        for (const char* family : want.families) {
            FcPattern* pat = FcPatternCreate();
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
            if (want.style) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
            // Fontconfig expects both substitutions before a match: the configured rules, then
            // defaults for what is still unset.
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result;
            FcPattern* match = FcFontMatch(nullptr, pat, &result);
            FcPatternDestroy(pat);
            if (!match) continue;
            bool same = false;
            FcChar8* fam = nullptr;
            // A font can carry several family names, for example in other languages, so each one
            // is compared.
            for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &fam) == FcResultMatch; ++n)
                if (strcasecmp(reinterpret_cast<const char*>(fam), family) == 0) same = true;
            FcChar8* file = nullptr;
            int index = 0;
            if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // The strings belong to `match`, so the face takes copies before the pattern is
                // destroyed. The index selects one font in a collection file and stays 0 when
                // fontconfig gives none.
                faces_.push_back({family, reinterpret_cast<const char*>(file), index});
                found = true;
            }
            FcPatternDestroy(match);
            if (found) break;
        }
        if (!found) Log::Error("Text: no font for ", want.role, " (install fonts-comfortaa, fonts-dejavu-core, fonts-wqy-microhei)");
    }
    if (faces_.empty()) Log::Error("Text: no fonts found; text will not show");
}

// Opens a font on the first request for its face and size. A failed open is stored as null too, so
// a bad file is logged once per size and not for each glyph. The engine keeps ownership and closes
// the fonts in its destructor.
TTF_Font* TextEngine::Font(int face, int pixelSize) {
    if (face < 0 || size_t(face) >= faces_.size() || pixelSize <= 0) return nullptr;
    uint64_t key = (uint64_t(face) << 32) | uint32_t(pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const Face& f = faces_[size_t(face)];
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
    if (!font) Log::Error("Text: cannot open ", f.path, ": ", TTF_GetError());
    else TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

int TextEngine::FaceFor(uint32_t codepoint, int pixelSize) {
    // Coverage does not depend on the size: remember the answer per code point.
    auto it = faceOf_.find(codepoint);
    if (it != faceOf_.end()) return it->second;
    int face = 0;
    for (int f = 0; f < int(faces_.size()); ++f) {
        TTF_Font* font = Font(f, pixelSize);
        if (font && TTF_GlyphIsProvided32(font, codepoint)) {
            face = f;
            break;
        }
    }
    faceOf_.emplace(codepoint, uint8_t(face));
    return face;
}

// Layout ----------------------------------------------------------------------------------

void TextEngine::Layout(std::string_view text, const TextStyle& style, float pixelScale, TextLayout& out) {
    out.Clear();
    sizeStack_.clear();
    colorStack_.clear();
    float size = style.size;
    Color color = style.color;
    // No fonts, or a scale that is zero, negative or NaN, leaves `out` without lines. Empty text
    // is different: it reaches the last endLine and yields one line of normal height.
    if (faces_.empty() || !(pixelScale > 0)) return;

    // Font metrics of a stretch of glyphs: a line, or the part of it after a break.
    struct Metrics {
        float ascent = 0, descent = 0, skip = 0;
        void Add(TTF_Font* font) {
            ascent = std::max(ascent, float(TTF_FontAscent(font)));
            // SDL_ttf reports the descent as a negative number, so it is flipped into a depth
            // below the baseline.
            descent = std::max(descent, float(-TTF_FontDescent(font)));
            skip = std::max(skip, float(TTF_FontLineSkip(font)));
        }
    };
    // Where the current line can break: after a run of blanks.
    struct Break {
        int glyph = -1;        // first glyph after the blanks; -1: none yet
        float width = 0;       // the line's width up to the blanks
        float resume = 0;      // pen x after them
        Metrics before;        // the line's metrics up to them
    };
    const float wrapPx = style.wrapWidth > 0 ? style.wrapWidth * pixelScale : 0;
    TextLine line;
    float penX = 0, top = 0;
    // lineMetrics covers the whole current line and sinceBreak what follows its last blank, so a
    // word that moves to the next line takes its own heights along.
    Metrics lineMetrics, sinceBreak;
    Break brk;
    bool prevBlank = false;
    uint32_t prev = 0;
    int prevFace = -1, prevPx = -1;
    // Fonts are opened at whole pixel sizes: 36 at a scale of 1.5 gives 54. The lower limit keeps
    // a tiny scale from asking for size 0, which Font refuses.
    auto pixelSizeOf = [&](float s) { return Mathf::Clamp(int(std::lround(s * pixelScale)), 1, 1000); };
    // Ends the line at glyph `endGlyph` with `width` and `m`; later glyphs start the next line.
    auto finishLine = [&](int endGlyph, float width, Metrics m) {
        if (m.skip == 0) {  // an empty line still takes the height of the current size
            if (TTF_Font* font = Font(0, pixelSizeOf(size))) m.Add(font);
        }
        line.width = width;
        line.top = top;
        line.baseline = m.ascent;
        line.height = std::max(m.skip, m.ascent + m.descent) * style.lineSpacing;
        line.glyphCount = endGlyph - line.firstGlyph;
        // Glyphs were placed against a provisional baseline of 0; now the line's is known.
        for (int g = line.firstGlyph; g < endGlyph; ++g) out.glyphs[size_t(g)].position.y += top + m.ascent;
        out.lines.push_back(line);
        out.size.x = std::max(out.size.x, width);
        top += line.height;
        line = TextLine{};
        line.firstGlyph = endGlyph;
        // The break and the kerning partner belong to the line just ended and must not act on the
        // next one.
        brk = Break{};
        prev = 0;
        prevBlank = false;
    };
    auto endLine = [&]() {
        finishLine(int(out.glyphs.size()), penX, lineMetrics);
        penX = 0;
        lineMetrics = sinceBreak = Metrics{};
    };
    // Moves the word after the last break (or nothing, with no break) to a new line.
    auto wrapLine = [&]() {
        // A break is used only if a glyph stands before it on this line; leading blanks alone
        // would leave an empty line. Otherwise the line ends right here, between two characters.
        if (brk.glyph > line.firstGlyph) {
            Break b = brk;
            finishLine(b.glyph, b.width, b.before);
            // The moved word is shifted back to the left edge. With a limit of 100, a first word
            // 60 wide and a blank of 10, resume is 70: the line ends with width 60 and a pen at 95
            // goes on at 25.
            for (size_t g = size_t(b.glyph); g < out.glyphs.size(); ++g) out.glyphs[g].position.x -= b.resume;
            penX -= b.resume;
            lineMetrics = sinceBreak;
        } else {
            endLine();
        }
    };

    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        // A backslash followed by the letter n breaks the line just like a real newline. Two
        // breaks in a row leave an empty line between them.
        if (ch == '\n' || (ch == '\\' && i + 1 < text.size() && text[i + 1] == 'n')) {
            i += ch == '\n' ? 1 : 2;
            endLine();
            continue;
        }
        if (ch == '\r') {
            ++i;
            continue;
        }
        if (ch == '<' && style.richText) {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.rfind("size=", 0) == 0) {
                    std::string v(tag.substr(5));
                    char* end = nullptr;
                    float n = std::strtof(v.c_str(), &end);
                    // The whole value must be a positive number, so a size of 0 or 12px leaves the
                    // tag visible as text.
                    if (end && *end == '\0' && n > 0) {
                        sizeStack_.push_back({size, color});
                        size = n;
                    } else {
                        known = false;
                    }
                } else if (tag == "/size") {
                    // A closing tag with nothing open is dropped without effect. Size and colour
                    // have separate stacks, so tags that overlap instead of nesting still restore
                    // the right value.
                    if (!sizeStack_.empty()) {
                        size = sizeStack_.back().size;
                        sizeStack_.pop_back();
                    }
                } else if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    if (ParseHexColor(tag.substr(6), c)) {
                        colorStack_.push_back({size, color});
                        color = c;
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    if (!colorStack_.empty()) {
                        color = colorStack_.back().color;
                        colorStack_.pop_back();
                    }
                } else {
                    known = false;
                }
                // For an unknown tag `i` still points at the opening bracket, so the tag is laid
                // out character by character below.
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        uint32_t cp = NextCodepoint(text, i);
        int px = pixelSizeOf(size);
        int face = FaceFor(cp, px);
        TTF_Font* font = Font(face, px);
        if (!font) continue;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        const bool blank = IsBlank(cp);
        // Kerning pairs exist only within one font, so a change of face or size, or the start of a
        // line, gives none.
        float kern = prev && prevFace == face && prevPx == px ? float(TTF_GetFontKerningSizeGlyphs32(font, prev, cp)) : 0;
        // A glyph that would stick out of the width starts a new line (blanks may hang out).
        if (wrapPx > 0 && !blank && penX + kern + float(advance) > wrapPx &&
            int(out.glyphs.size()) > line.firstGlyph) {
            // Reached only when the line already has a glyph, so one that is wider than the limit
            // by itself still gets placed, without an empty line above it.
            wrapLine();
            kern = 0;
        }
        // Added after the wrap check, so a tall glyph raises the line it lands on and not the one
        // it left.
        lineMetrics.Add(font);
        sinceBreak.Add(font);
        penX += kern;
        if (!blank) {
            GlyphPlacement g{cp, uint16_t(face), uint16_t(px), {penX, -float(TTF_FontAscent(font))}, color};
            out.glyphs.push_back(g);
        } else if (wrapPx > 0) {
            // In a run of blanks the first one fixes the line's width and the last one fixes where
            // the next word starts, so the whole run disappears at a wrap.
            if (!prevBlank) {
                brk.width = penX;
                brk.before = lineMetrics;
            }
            brk.glyph = int(out.glyphs.size());
            brk.resume = penX + float(advance);
            sinceBreak = Metrics{};
        }
        prevBlank = blank;
        penX += float(advance);
        prev = cp;
        prevFace = face;
        prevPx = px;
    }
    endLine();
    out.size.y = top;
    // Alignment has to wait until the widest line is known. In a block 200 wide, a centred line of
    // 121 moves by round(39.5) = 40, which keeps its glyphs on whole pixels.
    for (TextLine& l : out.lines) {
        float shift = style.align == HorizontalAlign::Left ? 0 : style.align == HorizontalAlign::Center
                                                                    ? std::round((out.size.x - l.width) * 0.5f)
                                                                    : out.size.x - l.width;
        if (shift == 0) continue;
        for (int g = l.firstGlyph; g < l.firstGlyph + l.glyphCount; ++g) out.glyphs[size_t(g)].position.x += shift;
    }
}

Vec2 TextEngine::Measure(std::string_view text, const TextStyle& style, float pixelScale) {
    static TextLayout scratch;
    Layout(text, style, pixelScale, scratch);
    return scratch.size;
}

Vec2 TextLayout::Place(TextAnchor anchor, Vec2 rectTopLeft, Vec2 rectSize) const {
    // The anchors are declared row by row, so the remainder by 3 is the column and the quotient
    // the row; reordering the enum would break this. MiddleRight is 5, giving fx = 1 and fy = 0.5:
    // a block of 100 by 40 at the point (200, 100) starts at (100, 80).
    int a = int(anchor);
    float fx = float(a % 3) * 0.5f, fy = float(a / 3) * 0.5f;
    return {std::round(rectTopLeft.x + (rectSize.x - size.x) * fx), std::round(rectTopLeft.y + (rectSize.y - size.y) * fy)};
}

// Glyph textures --------------------------------------------------------------------------

const GlyphCache::Glyph& GlyphCache::Get(int face, int pixelSize, uint32_t codepoint) {
    uint64_t key = (uint64_t(face & 0xffff) << 48) | (uint64_t(pixelSize & 0xffff) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // Clearing ends the life of each reference returned before, so a caller may use a glyph only
    // until its next Get.
    if (glyphs_.size() >= 8192) glyphs_.clear();
    Glyph g;
    TTF_Font* font = TextEngine::Get().Font(face, pixelSize);
    if (font) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0;
        TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &g.advance);
        // SDL_ttf puts the pen at the surface's left edge, or further in for glyphs that
        // reach left of the pen.
        g.offsetX = std::min(minx, 0);
        // Rendered in white, so the shape lies in the alpha alone and the colour can come later
        // from a tint or from Bake.
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
        if (s) {
            SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                SDL_LockSurface(argb);
                // Rows may be padded: copy them tight.
                std::vector<uint32_t> px(size_t(argb->w) * size_t(argb->h));
                for (int y = 0; y < argb->h; ++y)
                    std::memcpy(&px[size_t(y) * size_t(argb->w)], static_cast<uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch), size_t(argb->w) * 4);
                SDL_UnlockSurface(argb);
                g.coverage.resize(px.size());
                for (size_t i = 0; i < px.size(); ++i) g.coverage[i] = uint8_t(px[i] >> 24);
                g.texture = Texture::FromPixels(renderer_, px.data(), argb->w, argb->h);
                g.width = argb->w;
                g.height = argb->h;
                if (argb != s) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
        }
    }
    // A glyph that could not be rendered is stored as well, with empty coverage, so it is not
    // tried again on each use and Bake skips it.
    return glyphs_.emplace(key, std::move(g)).first->second;
}

BakedText GlyphCache::Bake(const TextLayout& layout) {
    BakedText out;
    // The union of the glyph boxes: glyphs may reach past the block's advance box.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const GlyphPlacement& gp : layout.glyphs) {
        const Glyph& g = Get(gp.face, gp.pixelSize, gp.codepoint);
        if (g.coverage.empty()) continue;
        // The second pass must round in the same way, or a glyph could be written outside the
        // buffer sized here.
        float x = std::round(gp.position.x) + float(g.offsetX), y = std::round(gp.position.y);
        lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
        hi[0] = std::max(hi[0], x + float(g.width)), hi[1] = std::max(hi[1], y + float(g.height));
    }
    // With no visible glyph the start values are still in place, so lo exceeds hi.
    if (lo[0] > hi[0]) return out;
    int w = int(hi[0] - lo[0]), h = int(hi[1] - lo[1]);
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return out;
    // Straight-alpha "over" in floats: r, g, b, a per pixel.
    static std::vector<float> acc;
    // The buffer keeps its memory between bakes but must be zeroed, because glyphs are blended
    // onto what it holds.
    acc.assign(size_t(w) * size_t(h) * 4, 0.0f);
    for (const GlyphPlacement& gp : layout.glyphs) {
        const Glyph& g = Get(gp.face, gp.pixelSize, gp.codepoint);
        if (g.coverage.empty()) continue;
        int ox = int(std::round(gp.position.x) + float(g.offsetX) - lo[0]), oy = int(std::round(gp.position.y) - lo[1]);
        for (int y = 0; y < g.height; ++y) {
            float* row = &acc[(size_t(oy + y) * size_t(w) + size_t(ox)) * 4];
            const uint8_t* cov = &g.coverage[size_t(y) * size_t(g.width)];
            for (int x = 0; x < g.width; ++x) {
                float a = float(cov[x]) * (1.0f / 255.0f) * gp.color.a;
                // Skipping clear pixels also keeps outA above 0 for the divisions below.
                if (a <= 0) continue;
                float* d = row + size_t(x) * 4;
                // Where glyphs overlap, the later one covers the earlier: red at 0.5 over opaque
                // blue gives keep = 0.5 and outA = 1, so half red, half blue and still opaque.
                float outA = a + d[3] * (1 - a);
                float keep = d[3] * (1 - a);
                d[0] = (gp.color.r * a + d[0] * keep) / outA;
                d[1] = (gp.color.g * a + d[1] * keep) / outA;
                d[2] = (gp.color.b * a + d[2] * keep) / outA;
                d[3] = outA;
            }
        }
    }
    static std::vector<uint32_t> px;
    px.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); ++i) {
        const float* c = &acc[i * 4];
        auto b = [](float v) { return uint32_t(std::lround(Mathf::Clamp01(v) * 255.0f)); };
        px[i] = b(c[3]) << 24 | b(c[0]) << 16 | b(c[1]) << 8 | b(c[2]);
    }
    out.texture = Texture::FromPixels(renderer_, px.data(), w, h);
    if (out.texture) SDL_SetTextureScaleMode(out.texture->sdl(), SDL_ScaleModeLinear);
    // Negative when a glyph reaches left of the block: with a pen at 0 and an offsetX of -2, lo is
    // -2 and the glyph is written at column 0.
    out.offset = {lo[0], lo[1]};
    return out;
}

}  // namespace engine
