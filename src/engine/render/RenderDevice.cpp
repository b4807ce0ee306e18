/*
 * Pairs an SDL renderer with its output, a window or an in-memory surface, and with the texture
 * caches that depend on it. Both factories make the renderer first and end in MakeCaches, which
 * builds the caches and makes the device current. Devices are chained through previous_, so
 * destroying the current one hands the role back to the one before. Reading pixels works on what
 * has been drawn so far.
 */
#include "engine/render/RenderDevice.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/Text.h"

namespace engine {

namespace {
RenderDevice* gCurrent = nullptr;
}

// Teardown runs against construction: cached textures belong to the renderer, and a headless
// renderer draws into the surface, so each goes before what it depends on. The window is left to
// the caller. The null checks let a half-built device from a failed factory pass through here.
RenderDevice::~RenderDevice() {
    glyphs_.reset();
    art_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (gCurrent == this) gCurrent = previous_;
}

RenderDevice* RenderDevice::Current() { return gCurrent; }

// Needs a live renderer_, so the factories call it last and a device that failed earlier never
// becomes current. Blending is a state of the renderer, so a new renderer needs it set again.
void RenderDevice::MakeCaches() {
    art_ = std::make_unique<ArtCache>(renderer_);
    glyphs_ = std::make_unique<GlyphCache>(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    previous_ = gCurrent;
    gCurrent = this;
}

std::unique_ptr<RenderDevice> RenderDevice::ForWindow(SDL_Window* window, const RenderDeviceDef& def) {
    if (!window) {
        Log::Error("RenderDevice: no window");
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->window_ = window;
    Uint32 flags = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (def.allowGpu) d->renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
    // Reached with renderer_ still null when the GPU was not allowed or could not be had.
    if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_SOFTWARE);
    if (!d->renderer_) {
        Log::Error("RenderDevice: cannot make a renderer for the window: ", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(d->renderer_, &info);
    // Asks SDL what it really made, since the GPU attempt may have fallen back to software;
    // SpriteRenderer chooses how to draw turned art by this.
    d->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    d->MakeCaches();
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::Headless(int width, int height) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    if (width <= 0 || height <= 0) {
        Log::Error("RenderDevice: bad headless size ", width, "x", height, ", using 540x960");
        width = 540;
        height = 960;
    }
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d->surface_) {
        Log::Error("RenderDevice: cannot make a ", width, "x", height, " surface: ", SDL_GetError());
        return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    if (!d->renderer_) {
        Log::Error("RenderDevice: cannot make a software renderer: ", SDL_GetError());
        return nullptr;
    }
    d->software_ = true;
    d->MakeCaches();
    return d;
}

std::string RenderDevice::RendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

std::string RenderDevice::GlRendererString() const {
    std::string name = RendererName();
    // A prefix test: "opengl" and "opengles2" go on, "software" gives an empty string.
    if (name.rfind("opengl", 0) != 0) return "";
    // The renderer's context is current after SDL_CreateRenderer and stays so.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

// The window's or surface's own size: a software renderer would report the size of the
// texture it is drawing into instead.
int RenderDevice::width() const {
    int w = 0, h = 0;
    if (surface_) return surface_->w;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int RenderDevice::height() const {
    int w = 0, h = 0;
    if (surface_) return surface_->h;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

void RenderDevice::ResizeHeadless(int width, int height) {
    if (!surface_ || width <= 0 || height <= 0) return;
    if (surface_->w == width && surface_->h == height) return;
    // Textures belong to the renderer, so the caches go with it.
    glyphs_.reset();
    art_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    // Leaves the chain before MakeCaches stores gCurrent in previous_; otherwise the current
    // device would become its own predecessor.
    if (gCurrent == this) gCurrent = previous_;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
        Log::Error("RenderDevice: cannot resize the headless surface: ", SDL_GetError());
        return;
    }
    MakeCaches();
}

// Reads the renderer's current target, so no camera texture may be bound, and belongs before
// Present, after which SDL leaves the back buffer undefined.
bool RenderDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = this->width();
    height = this->height();
    if (width <= 0 || height <= 0) {
        Log::Error("RenderDevice: nothing to read");
        return false;
    }
    // Rows are packed without padding, four bytes a pixel: 540x960 takes 2,073,600 bytes.
    rgba.resize(size_t(width) * size_t(height) * 4);
    SDL_Rect all{0, 0, width, height};
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        Log::Error("RenderDevice: cannot read the frame: ", SDL_GetError());
        return false;
    }
    return true;
}

bool RenderDevice::SavePng(const std::string& path) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) return false;
    // The frame is opaque; stray alpha from blending must not make the picture see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("RenderDevice: cannot write the screenshot ", path);
        return false;
    }
    return true;
}

void RenderDevice::Present() {
    if (window_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
