// GPU (or software-renderer) textures. Pixels handed in are straight-alpha ARGB8888 in
// native 32-bit words (0xAARRGGBB), the layout of both cairo and SDL_ttf output, so no
// swizzle is needed; cairo's premultiplied pixels are un-premultiplied before upload.
#pragma once

#include <cstdint>
#include <memory>

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
public:
    /// Takes ownership of `texture`.
    Texture(SDL_Texture* texture, int width, int height);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A static texture from `width`×`height` straight-alpha ARGB words; null (logged) on failure.
    static std::shared_ptr<Texture> FromPixels(SDL_Renderer* renderer, const uint32_t* argb, int width, int height);

    SDL_Texture* sdl() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Unique for the process's lifetime: a new texture never takes an old one's serial,
    /// even where it takes its address (frame signatures rely on it).
    uint64_t serial() const { return serial_; }
    /// Every pixel fully opaque (backgrounds, ground tiles): drawn untinted it needs no
    /// blending, which the software renderer does several times faster.
    bool opaque() const { return opaque_; }

protected:
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    uint64_t serial_;
    bool opaque_ = false;
};

/// A texture a camera can render into and a sprite can show.
class RenderTexture final : public Texture {
public:
    /// Null (logged) when the renderer cannot make target textures.
    static std::shared_ptr<RenderTexture> Create(SDL_Renderer* renderer, int width, int height);
    using Texture::Texture;
};

}  // namespace engine
