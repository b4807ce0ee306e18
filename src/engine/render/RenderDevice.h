// The drawing device: an SDL_Renderer on a window (GPU when there is one, else software)
// or a software renderer on a surface (headless). It owns the caches whose textures
// belong to that renderer: vector art and glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class ArtCache;
class GlyphCache;

struct RenderDeviceDef {
    bool vsync = true;
    bool allowGpu = true;   // false: the software renderer even on a window
};

class RenderDevice {
public:
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// A renderer on `window`; null (logged) when none can be made.
    static std::unique_ptr<RenderDevice> ForWindow(SDL_Window* window, const RenderDeviceDef& def = {});
    /// A software renderer drawing into a `width`×`height` surface.
    static std::unique_ptr<RenderDevice> Headless(int width, int height);
    /// The device made last that still lives (UI text measuring and tools reach it here).
    static RenderDevice* Current();

    SDL_Renderer* sdl() const { return renderer_; }
    /// Pixels of the current output (window drawable or surface).
    int width() const;
    int height() const;
    bool IsSoftware() const { return software_; }
    /// SDL's name for the renderer ("software", "opengl", ...).
    std::string RendererName() const;
    /// The GL renderer string behind a GL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)");
    /// empty for other renderers.
    std::string GlRendererString() const;
    /// Headless only: a new surface of that size (the picture is cleared).
    void ResizeHeadless(int width, int height);

    ArtCache& art() { return *art_; }
    GlyphCache& glyphs() { return *glyphs_; }

    /// The frame drawn so far as RGBA bytes, top row first; false (logged) on failure.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    /// Writes the frame drawn so far as a PNG; false (logged) on failure.
    bool SavePng(const std::string& path) const;
    /// Shows the frame (windows only; headless does nothing).
    void Present();

private:
    RenderDevice() = default;
    void MakeCaches();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // headless target
    bool software_ = true;
    std::unique_ptr<ArtCache> art_;
    std::unique_ptr<GlyphCache> glyphs_;
    RenderDevice* previous_ = nullptr;
};

}  // namespace engine
