// Draws a scene: every enabled camera in depth order (those with a target texture into
// it), each over the renderers its culling mask admits, then the screen passes (UI
// canvases, developer overlays) in their order. A frame that only draws does not allocate
// once the lists have grown to the scene's size.
#pragma once

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Camera;
class Renderer;
class RenderContext;
class RenderDevice;
class FrameRecord;

/// Something drawn in screen pixels after the cameras (a UI canvas, an overlay).
class ScreenPass {
public:
    virtual ~ScreenPass() = default;
    /// Lower orders draw first.
    virtual int ScreenOrder() const { return 0; }
    virtual void DrawScreen(RenderContext& ctx) = 0;
};

struct RenderStats {
    int cameras = 0;
    int renderers = 0;
    int drawCalls = 0;
};

class RenderSystem final : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : scene_(scene) {}

    /// Draws the scene on `device`'s output (or camera textures). Clears to black when
    /// there is no camera.
    void Render(RenderDevice& device);
    /// Notes in `record` what Render would draw, without drawing (see FrameRecord).
    void Record(RenderDevice& device, FrameRecord& record);

    /// Registers a pass; it must be removed before it dies.
    void AddScreenPass(ScreenPass* pass);
    void RemoveScreenPass(ScreenPass* pass);

    const RenderStats& stats() const { return stats_; }

private:
    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        float z;
        int index;
    };
    void Collect(Node& node);
    /// Render, or with `record` set only note what it would draw.
    void Draw(RenderDevice& device, FrameRecord* record);
    void DrawCamera(RenderDevice& device, Camera& camera, FrameRecord* record);

    Scene& scene_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Item> items_;
    std::vector<ScreenPass*> passes_;
    RenderStats stats_;
};

}  // namespace engine
