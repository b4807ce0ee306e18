// Vector art: SVG files under content/ rasterized by librsvg at the pixel size the screen
// needs and kept as textures. Art that changes size (a tween) asks for sizes rounded up to
// steps of 1/16 octave so that it re-rasterizes a handful of times, not every frame. A
// missing or broken file logs one error and yields a magenta-and-black checker placeholder.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Texture;
struct Affine2;

/// What a sprite file declares about itself: its natural size and where its pivot is.
struct SvgInfo {
    Vec2 size{64, 64};           // SVG pixels (the viewBox or width/height)
    float pixelsPerUnit = 100;   // root attribute data-pixels-per-unit
    Vec2 pivot{0.5f, 0.5f};      // root attribute data-pivot="x y", 0..1 from bottom left
    bool broken = false;
};

class ArtCache {
public:
    explicit ArtCache(SDL_Renderer* renderer);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    /// Root that relative art paths are read from (default: the build's content/ folder).
    static void SetContentDir(std::string dir);
    static const std::string& ContentDir();
    /// `path` as a file name: absolute paths stay, others go under ContentDir().
    static std::string Resolve(const std::string& path);

    /// The art at `path` rasterized to `pixelWidth`×`pixelHeight` (stretched to that box;
    /// callers whose sizes animate round them with QuantizeSize first); the placeholder
    /// when the file is missing or broken. Never null.
    /// With `tilesX`×`tilesY` the art repeats that many times across the texture (meshes
    /// whose texture offset and scale reach past one copy).
    std::shared_ptr<Texture> Get(const std::string& path, int pixelWidth, int pixelHeight, int tilesX = 1, int tilesY = 1);
    /// The art drawn through `svgToPixels` (SVG user units to texture pixels) into a
    /// `width`×`height` texture: turned or mirrored art rasterized as it shows. Not cached
    /// here; the caller keeps it while the transform holds. Null for broken art.
    std::shared_ptr<Texture> Rasterize(const std::string& path, const Affine2& svgToPixels, int width, int height);
    /// Natural size, pixels per unit and pivot of the art (parsed once per path).
    const SvgInfo& Info(const std::string& path);
    /// The checker texture broken art shows.
    std::shared_ptr<Texture> Placeholder();
    /// The SVG file at `file` rasterized to `width`×`height` straight-alpha ARGB words (a
    /// window icon); false (logged) when it cannot be read or drawn.
    static bool RasterizeFile(const std::string& file, int width, int height, std::vector<uint32_t>& argb);
    /// Rounds a wanted pixel size up to the cache's size step.
    static int QuantizeSize(int pixels);

    /// Drops every texture (they are made again on demand).
    void Clear();
    size_t TextureCount() const { return textures_.size(); }

private:
    struct Doc;
    Doc& Load(const std::string& path);
    std::shared_ptr<Texture> Upload(cairo_surface_t* surface, int w, int h);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, std::unique_ptr<Doc>> docs_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;  // "path@WxH"
    std::shared_ptr<Texture> placeholder_;
    std::string key_;  // reused for look-ups
};

}  // namespace engine
