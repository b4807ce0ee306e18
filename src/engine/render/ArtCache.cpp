/*
 * Turns SVG files into textures in two cached stages. Load parses a file once per path and keeps
 * the document with its size and pivot; Get then rasterizes it through cairo for one pixel size
 * and keeps the texture under a key of path, size and tile count. Rasterize shares the parsed
 * documents but leaves its textures to the caller, and RasterizeFile uses no cache. Cairo's pixels
 * pass through StraightPixels on their way out. A document that fails is marked broken, which
 * later calls check before drawing.
 */
#include "engine/render/ArtCache.h"

#include <librsvg/rsvg.h>
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

#ifdef KEGLOOP_CONTENT_DIR
std::string gContentDir = KEGLOOP_CONTENT_DIR;
#else
std::string gContentDir = "content";
#endif

constexpr int kMaxPixels = 4096;
constexpr size_t kMaxTextures = 1024;
constexpr size_t kMaxSvgBytes = 16u << 20;  // art is vector: tens of kilobytes a file

// Reads a root-element attribute such as data-pivot="0.5 0" from the file's text.
std::string RootAttribute(const std::string& text, const char* name) {
    size_t svg = text.find("<svg");
    if (svg == std::string::npos) return {};
    // A match past the root tag's end belongs to a child element and is ignored.
    size_t end = text.find('>', svg);
    std::string key = std::string(name) + "=";
    size_t at = text.find(key, svg);
    if (at == std::string::npos || at > end) return {};
    at += key.size();
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return {};
    char quote = text[at];
    size_t close = text.find(quote, at + 1);
    if (close == std::string::npos) return {};
    return text.substr(at + 1, close - at - 1);
}

}  // namespace

struct ArtCache::Doc {
    RsvgHandle* handle = nullptr;
    SvgInfo info;
    ~Doc() {
        if (handle) g_object_unref(handle);
    }
};

ArtCache::ArtCache(SDL_Renderer* renderer) : renderer_(renderer) {}
// Defined here because destroying the unique_ptr<Doc> entries needs the full Doc type, which the
// header only declares.
ArtCache::~ArtCache() = default;

// Affects files read from now on; documents already loaded stay, since docs_ is keyed by the path
// as given.
void ArtCache::SetContentDir(std::string dir) { gContentDir = std::move(dir); }
const std::string& ArtCache::ContentDir() { return gContentDir; }

std::string ArtCache::Resolve(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    return gContentDir + "/" + path;
}

int ArtCache::QuantizeSize(int pixels) {
    if (pixels <= 16) return std::max(pixels, 1);
    if (pixels >= kMaxPixels) return kMaxPixels;
    // Steps of 1/16 octave (about 4 %): a scaling tween makes a few textures, and the
    // texture drawn is never more than 4 % larger than the screen needs.
    double steps = std::ceil(std::log2(double(pixels)) * 16.0 - 1e-9);
    // The small subtractions stop rounding noise from pushing an exact step up: 64 gives 96 steps
    // and stays 64, while 100 gives 107 steps and becomes 104.
    int q = int(std::ceil(std::pow(2.0, steps / 16.0) - 1e-6));
    return std::min(std::max(q, pixels), kMaxPixels);
}

// Broken files are stored too, so a missing file is read and logged once, not on each request.
ArtCache::Doc& ArtCache::Load(const std::string& path) {
    auto it = docs_.find(path);
    if (it != docs_.end()) return *it->second;
    auto doc = std::make_unique<Doc>();
    std::string file = Resolve(path);
    std::string s;
    FileRead read = ReadFileCapped(file, kMaxSvgBytes, s);
    GError* error = nullptr;
    if (read != FileRead::Ok) {
        Log::Error("Art: ", file, " ", FileReadWhy(read, kMaxSvgBytes),
                   read == FileRead::Missing ? " (missing file)" : "", "; drawing a placeholder");
        doc->info.broken = true;
    } else {
        doc->handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(s.data()), s.size(), &error);
        gdouble w = 0, h = 0;
        if (!doc->handle) {
            Log::Error("Art: ", file, " is not valid SVG (", error ? error->message : "unknown error",
                       "); drawing a placeholder");
            doc->info.broken = true;
        } else if (!rsvg_handle_get_intrinsic_size_in_pixels(doc->handle, &w, &h) || w <= 0 || h <= 0) {
            // No width/height: fall back to the viewBox.
            gboolean hasW, hasH, hasViewBox;
            RsvgLength lw, lh;
            RsvgRectangle box;
            rsvg_handle_get_intrinsic_dimensions(doc->handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &box);
            if (hasViewBox && box.width > 0 && box.height > 0) {
                w = box.width;
                h = box.height;
            } else {
                Log::Error("Art: ", file, " has no size (give the root width/height or a viewBox); drawing a placeholder");
                doc->info.broken = true;
            }
        }
        if (error) g_error_free(error);
        if (!doc->info.broken) {
            doc->info.size = {float(w), float(h)};
            std::string ppu = RootAttribute(s, "data-pixels-per-unit");
            if (!ppu.empty()) {
                float v = std::strtof(ppu.c_str(), nullptr);
                // Zero, a negative number or text that strtof reads as 0 keeps the default of 100.
                if (v > 0) doc->info.pixelsPerUnit = v;
                else Log::Error("Art: ", file, ": data-pixels-per-unit must be a positive number, not \"", ppu, "\"");
            }
            std::string pivot = RootAttribute(s, "data-pivot");
            if (!pivot.empty()) {
                float px = 0.5f, py = 0.5f;
                // Both numbers must parse: "0.5 0" is the bottom centre, while "0.5,0" yields one
                // number and keeps the default centre.
                if (std::sscanf(pivot.c_str(), "%f %f", &px, &py) == 2) doc->info.pivot = {px, py};
                else Log::Error("Art: ", file, ": data-pivot must be two numbers (\"0.5 0\"), not \"", pivot, "\"");
            }
        }
    }
    if (doc->info.broken && doc->handle) {
        g_object_unref(doc->handle);
        doc->handle = nullptr;
    }
    // The reference is taken before the pointer moves into the map; it stays valid when docs_
    // grows because the Doc itself is on the heap.
    Doc& ref = *doc;
    docs_.emplace(path, std::move(doc));
    return ref;
}

// The reference lasts as long as the cache, as no entry of docs_ is removed; its broken flag can
// still turn true when a later Get fails to draw.
const SvgInfo& ArtCache::Info(const std::string& path) { return Load(path).info; }

// Built on first use and held outside textures_, so Clear does not drop it. Cells are 8 pixels
// wide, four to a side.
std::shared_ptr<Texture> ArtCache::Placeholder() {
    if (placeholder_) return placeholder_;
    constexpr int n = 32;
    std::vector<uint32_t> px(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) px[size_t(y * n + x)] = ((x / 8 + y / 8) % 2) ? 0xff000000u : 0xffff00ffu;
    placeholder_ = Texture::FromPixels(renderer_, px.data(), n, n);
    return placeholder_;
}

std::shared_ptr<Texture> ArtCache::Get(const std::string& path, int pixelWidth, int pixelHeight, int tilesX, int tilesY) {
    Doc& doc = Load(path);
    if (doc.info.broken || !doc.handle) return Placeholder();
    int w = Mathf::Clamp(pixelWidth, 1, kMaxPixels);
    int h = Mathf::Clamp(pixelHeight, 1, kMaxPixels);
    // Builds a key such as "a.svg@64x32", or "a.svg@64x32*2x3" when tiled; assigning into the
    // member reuses its storage across look-ups.
    key_.assign(path);
    key_ += '@';
    key_ += std::to_string(w);
    key_ += 'x';
    key_ += std::to_string(h);
    tilesX = Mathf::Clamp(tilesX, 1, 8);
    tilesY = Mathf::Clamp(tilesY, 1, 8);
    if (tilesX > 1 || tilesY > 1) {
        key_ += '*';
        key_ += std::to_string(tilesX);
        key_ += 'x';
        key_ += std::to_string(tilesY);
        // Caps one tile so the tiled whole stays within kMaxPixels: with 8 tiles across, a tile is
        // at most 512 wide.
        w = std::min(w, kMaxPixels / tilesX);
        h = std::min(h, kMaxPixels / tilesY);
    }
    auto it = textures_.find(key_);
    if (it != textures_.end()) return it->second;
    // Textures still held by callers survive this through their shared_ptr.
    if (textures_.size() >= kMaxTextures) textures_.clear();

    int tileW = w, tileH = h;
    w *= tilesX;
    h *= tilesY;
    // One tile is drawn by librsvg; repeats are copies of it (a ground's 56 tiles cost one).
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tileW, tileH);
    GError* error = nullptr;
    cairo_t* tcr = cairo_create(tile);
    // Scale the document's own box onto the texture so that a sprite drawn at another
    // aspect stretches, as bitmaps would, instead of letterboxing.
    cairo_scale(tcr, double(tileW) / double(doc.info.size.x), double(tileH) / double(doc.info.size.y));
    // The viewport is in SVG units because the context is already scaled: 64x64 art on a 128x32
    // tile gets factors 2 and 0.5.
    RsvgRectangle viewport{0, 0, double(doc.info.size.x), double(doc.info.size.y)};
    bool ok = rsvg_handle_render_document(doc.handle, tcr, &viewport, &error);
    cairo_destroy(tcr);
    cairo_surface_flush(tile);
    cairo_surface_t* surface = tile;
    if (ok && (tilesX > 1 || tilesY > 1)) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        // SOURCE copies the tile's words, alpha included, instead of blending them, and NEAREST
        // below keeps pixels at tile borders from being mixed.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, tile, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_destroy(cr);
        // From here surface is the only one left to free, so the single destroy at the end covers
        // both the tiled and the plain case.
        cairo_surface_destroy(tile);
        cairo_surface_flush(surface);
    }
    std::shared_ptr<Texture> tex;
    if (ok) {
        tex = Upload(surface, w, h);
        if (!tex) tex = Placeholder();
    }
    if (!ok) {
        Log::Error("Art: cannot draw ", Resolve(path), " (", error ? error->message : "unknown error", ")");
        if (error) g_error_free(error);
        // Marking the document makes later calls return at their first check, whatever size they
        // ask for, so this error is logged once.
        doc.info.broken = true;
        tex = Placeholder();
    }
    cairo_surface_destroy(surface);
    textures_.emplace(key_, tex);
    return tex;
}

namespace {
// Cairo stores premultiplied alpha; SDL blends straight alpha.
void StraightPixels(cairo_surface_t* surface, int w, int h, std::vector<uint32_t>& px) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    px.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint32_t* out = &px[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0 || a == 255) {
                // Opaque pixels need no change and fully clear ones become 0, which also keeps a
                // zero alpha out of the divisions below.
                out[x] = a ? p : 0;
                continue;
            }
            // Adding a / 2 rounds to nearest: alpha 128 with stored red 64 gives (16320 + 64) /
            // 128 = 128.
            uint32_t r = (((p >> 16) & 255) * 255 + a / 2) / a;
            uint32_t g = (((p >> 8) & 255) * 255 + a / 2) / a;
            uint32_t b = ((p & 255) * 255 + a / 2) / a;
            out[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
}
}  // namespace

bool ArtCache::RasterizeFile(const std::string& file, int width, int height, std::vector<uint32_t>& argb) {
    GError* error = nullptr;
    // The size is checked before the file is opened; on a bad size error stays null and the log
    // says so. argb is written only after a successful draw.
    RsvgHandle* svg = width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels
                          ? rsvg_handle_new_from_file(file.c_str(), &error)
                          : nullptr;
    if (!svg) {
        Log::Error("Art: cannot read ", file, " at ", width, "x", height, " (", error ? error->message : "bad size", ")");
        if (error) g_error_free(error);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle box{0, 0, double(width), double(height)};
    bool ok = rsvg_handle_render_document(svg, cr, &box, &error);
    cairo_destroy(cr);
    if (ok) StraightPixels(surface, width, height, argb);
    else Log::Error("Art: cannot draw ", file, " (", error ? error->message : "unknown error", ")");
    if (error) g_error_free(error);
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    return ok;
}

std::shared_ptr<Texture> ArtCache::Upload(cairo_surface_t* surface, int w, int h) {
    // Scratch buffer shared by every ArtCache and kept between uploads to avoid reallocating, so
    // uploads must not overlap on different threads.
    static std::vector<uint32_t> px;
    StraightPixels(surface, w, h, px);
    std::shared_ptr<Texture> tex = Texture::FromPixels(renderer_, px.data(), w, h);
    if (tex) SDL_SetTextureScaleMode(tex->sdl(), SDL_ScaleModeLinear);
    return tex;
}

std::shared_ptr<Texture> ArtCache::Rasterize(const std::string& path, const Affine2& m, int width, int height) {
    Doc& doc = Load(path);
    if (doc.info.broken || !doc.handle || width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels) return nullptr;
    // librsvg refuses a viewport that the matrix turns past a right angle, so the art is
    // drawn upright at the size it shows and then turned by cairo with a good filter.
    double sx = std::sqrt(double(m.a) * m.a + double(m.b) * m.b), sy = std::sqrt(double(m.c) * m.c + double(m.d) * m.d);
    // sx and sy are the lengths of the transformed unit axes. For a quarter turn at scale 2, a = 0
    // and b = 2 give sx = 2, so 64-unit art is drawn 128 pixels wide.
    int uw = Mathf::Clamp(int(std::ceil(doc.info.size.x * sx)), 1, kMaxPixels);
    int uh = Mathf::Clamp(int(std::ceil(doc.info.size.y * sy)), 1, kMaxPixels);
    cairo_surface_t* upright = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, uw, uh);
    cairo_t* ucr = cairo_create(upright);
    cairo_scale(ucr, double(uw) / doc.info.size.x, double(uh) / doc.info.size.y);
    RsvgRectangle viewport{0, 0, double(doc.info.size.x), double(doc.info.size.y)};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(doc.handle, ucr, &viewport, &error);
    cairo_destroy(ucr);
    std::shared_ptr<Texture> tex;
    if (ok) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, double(m.a), double(m.b), double(m.c), double(m.d), double(m.tx), double(m.ty));
        cairo_set_matrix(cr, &cm);
        // Undoes the upright pass's scale first, so pixel 128 maps back to unit 64 and m then
        // applies in SVG units as its caller expects.
        cairo_scale(cr, doc.info.size.x / double(uw), doc.info.size.y / double(uh));
        cairo_set_source_surface(cr, upright, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        tex = Upload(surface, width, height);
        cairo_surface_destroy(surface);
    } else {
        Log::Error("Art: cannot draw ", Resolve(path), " turned (", error ? error->message : "unknown error", ")");
        if (error) g_error_free(error);
    }
    cairo_surface_destroy(upright);
    return tex;
}

// Parsed documents stay, so remaking a texture needs no file read.
void ArtCache::Clear() { textures_.clear(); }

}  // namespace engine
