/*
 * Wraps SDL textures in shared objects that destroy their handle with themselves and take the next
 * number of a process-wide counter as serial. One factory uploads finished pixels and notes
 * whether they are all opaque; the other makes a target to render into. Both log and return null
 * when the arguments or SDL fail them.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
uint64_t gNextSerial = 1;
}

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height), serial_(gNextSerial++) {}

Texture::~Texture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

std::shared_ptr<Texture> Texture::FromPixels(SDL_Renderer* renderer, const uint32_t* argb, int width, int height) {
    if (!renderer || !argb || width <= 0 || height <= 0) {
        Log::Error("Texture: no renderer or pixels for a ", width, "x", height, " texture");
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error("Texture: cannot make a ", width, "x", height, " texture: ", SDL_GetError());
        return nullptr;
    }
    // The pitch is in bytes, so rows must be packed: 100 pixels take 400 bytes.
    if (SDL_UpdateTexture(t, nullptr, argb, width * 4) != 0) {
        Log::Error("Texture: cannot upload pixels: ", SDL_GetError());
        // No object owns the raw handle yet, so it is released here.
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto texture = std::make_shared<Texture>(t, width, height);
    size_t n = size_t(width) * size_t(height);
    bool opaque = true;
    // Alpha is the top byte; the scan ends at the first word below 0xFF.
    for (size_t i = 0; i < n && opaque; ++i) opaque = (argb[i] >> 24) == 0xFF;
    texture->opaque_ = opaque;
    return texture;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(SDL_Renderer* renderer, int width, int height) {
    if (!renderer || width <= 0 || height <= 0) {
        Log::Error("RenderTexture: no renderer or a bad size ", width, "x", height);
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Error("RenderTexture: cannot make a ", width, "x", height, " target: ", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The opaque flag stays false, as nothing scans what is later drawn into the target.
    return std::make_shared<RenderTexture>(t, width, height);
}

}  // namespace engine
