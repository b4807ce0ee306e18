/*
 * Turns the scene tree into a frame, or into a FrameRecord describing one. Both go through Draw,
 * which gathers cameras and renderers afresh, runs DrawCamera for the cameras and then the screen
 * passes. A null record means real drawing; a set one turns off the direct SDL calls here while
 * the contexts note the primitives. The lists hold plain pointers and are rebuilt on every run,
 * except the screen passes, which stay until removed.
 */
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

void RenderSystem::AddScreenPass(ScreenPass* pass) {
    // A pass registered twice would draw twice in a frame, so repeats are dropped along with null.
    if (!pass || std::find(passes_.begin(), passes_.end(), pass) != passes_.end()) return;
    passes_.push_back(pass);
}

void RenderSystem::RemoveScreenPass(ScreenPass* pass) {
    passes_.erase(std::remove(passes_.begin(), passes_.end(), pass), passes_.end());
}

// Visits parents before children and stops at an inactive or dying node, leaving out its whole
// subtree. The resulting order is the tree order that breaks ties in sorting.
void RenderSystem::Collect(Node& node) {
    if (!node.activeInHierarchy() || node.IsDestroying()) return;
    for (auto& c : node.components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        if (auto* r = dynamic_cast<Renderer*>(comp)) renderers_.push_back(r);
        else if (auto* cam = dynamic_cast<Camera*>(comp)) cameras_.push_back(cam);
    }
    for (auto& ch : node.children()) Collect(*ch);
}

void RenderSystem::Render(RenderDevice& device) { Draw(device, nullptr); }

void RenderSystem::Record(RenderDevice& device, FrameRecord& record) {
    record.Clear();
    record.Exact(uint64_t(uint32_t(device.width())) << 32 | uint32_t(device.height()));
    // Draw resets and refills stats_; putting the old ones back keeps the figures of the last
    // frame really drawn.
    RenderStats kept = stats_;
    Draw(device, &record);
    stats_ = kept;
}

void RenderSystem::Draw(RenderDevice& device, FrameRecord* sig) {
    cameras_.clear();
    renderers_.clear();
    Collect(scene_.root());
    stats_ = {};
    stats_.cameras = int(cameras_.size());
    SDL_Renderer* r = device.sdl();
    if (!sig) SDL_SetRenderTarget(r, nullptr);
    // Stable, so cameras of equal depth keep tree order.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Cameras that draw into textures go first, so screen cameras can show what they made.
    bool screenCleared = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (Camera* cam : cameras_) {
            bool toTexture = bool(cam->targetTexture);
            if (toTexture != (pass == 0)) continue;
            // Only the first screen camera needs this: if it does not clear, older pixels would
            // show through. Later ones draw over what the earlier left.
            if (!toTexture && !screenCleared && !cam->clearBackground && !sig) {
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);
            }
            if (!toTexture) screenCleared = true;
            DrawCamera(device, *cam, sig);
        }
    }
    if (!sig) SDL_SetRenderTarget(r, nullptr);
    if (!screenCleared && !sig) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    if (!passes_.empty()) {
        std::stable_sort(passes_.begin(), passes_.end(),
                         [](const ScreenPass* a, const ScreenPass* b) { return a->ScreenOrder() < b->ScreenOrder(); });
        RenderContext ctx(device, nullptr, device.width(), device.height(), sig);
        for (size_t i = 0; i < passes_.size(); ++i) passes_[i]->DrawScreen(ctx);
        stats_.drawCalls += ctx.drawCalls();
    }
}

void RenderSystem::DrawCamera(RenderDevice& device, Camera& cam, FrameRecord* sig) {
    SDL_Renderer* r = device.sdl();
    // The software renderer reports the current target's size as its output: leave any
    // texture target before asking.
    if (!sig) SDL_SetRenderTarget(r, nullptr);
    int w = device.width(), h = device.height();
    if (sig) {
        Color bg = cam.clearBackground ? cam.backgroundColor : Color{0, 0, 0, 0};
        sig->Exact('c');
        sig->Exact(cam.targetTexture ? cam.targetTexture->serial() : 0);
        // The same rounding to 8 bits as the clear below: 0.5 and 0.501 both give 128, so a change
        // too small to show leaves the record equal.
        sig->Exact(uint64_t(std::lround(Mathf::Clamp01(bg.r) * 255)) << 24 | uint64_t(std::lround(Mathf::Clamp01(bg.g) * 255)) << 16 |
                   uint64_t(std::lround(Mathf::Clamp01(bg.b) * 255)) << 8 | uint64_t(std::lround(Mathf::Clamp01(bg.a) * 255)));
        if (cam.targetTexture) {
            w = cam.targetTexture->width();
            h = cam.targetTexture->height();
        }
    } else if (cam.targetTexture) {
        // The screen is still the target when this fails, so going on would paint this camera's
        // picture there.
        if (SDL_SetRenderTarget(r, cam.targetTexture->sdl()) != 0) {
            Log::Error("Render: camera ", cam.node().name(), " cannot draw into its texture: ", SDL_GetError());
            return;
        }
        w = cam.targetTexture->width();
        h = cam.targetTexture->height();
    }
    if (cam.clearBackground && !sig) {
        Color c = cam.backgroundColor;
        SDL_SetRenderDrawColor(r, Uint8(std::lround(Mathf::Clamp01(c.r) * 255)), Uint8(std::lround(Mathf::Clamp01(c.g) * 255)),
                               Uint8(std::lround(Mathf::Clamp01(c.b) * 255)), Uint8(std::lround(Mathf::Clamp01(c.a) * 255)));
        SDL_RenderClear(r);
    }
    items_.clear();
    uint32_t mask = uint32_t(cam.cullingMask);
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* rd = renderers_[i];
        int layer = rd->node().layer();
        // A mask of 5 admits layers 0 and 2. Layers outside 0..31 have no bit, so they pass every
        // mask and the shift stays defined.
        if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
        items_.push_back({rd, rd->SortingLayerIndex(), rd->sortingOrder, rd->node().position().z, int(i)});
    }
    // The index is unique, so no two items tie and an unstable sort still gives a repeatable
    // order.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.index < b.index;
    });
    // The viewport the camera sees: the screen, or the texture (the pass's own size).
    RenderContext ctx(device, &cam, w, h, sig);
    // A column of clipWidth world units in the middle; what lies beyond shows what is under.
    float column = cam.clipWidth * ctx.PixelsPerUnit();
    bool clipped = cam.clipWidth > 0 && column < float(w);
    if (sig) sig->Exact(clipped ? uint64_t(std::lround(column)) : 0);
    if (clipped) {
        // With w 1000, 100 pixels per unit and clipWidth 8, the column is 800 wide from x 100, and
        // the shades fill 0..100 and 900..1000. They are drawn before the clip is set, which would
        // cut them off.
        int x0 = int(std::lround((float(w) - column) * 0.5f)), cw = int(std::lround(column));
        if (cam.clipShade.a > 0) {
            ctx.FillRect({0, 0, float(x0), float(h)}, cam.clipShade);
            ctx.FillRect({float(x0 + cw), 0, float(w - x0 - cw), float(h)}, cam.clipShade);
        }
        SDL_Rect c{x0, 0, cw, h};
        if (!sig) SDL_RenderSetClipRect(r, &c);
    }
    for (const Item& it : items_) it.renderer->Draw(ctx);
    // Left set, the clip would also cut what is drawn next on the same target.
    if (clipped && !sig) SDL_RenderSetClipRect(r, nullptr);
    // Summed over cameras: a renderer that two cameras admit counts twice.
    stats_.renderers += int(items_.size());
    stats_.drawCalls += ctx.drawCalls();
}

}  // namespace engine
