/*
 * Finds the main camera and converts points between world, screen and viewport space. The
 * conversions rest on PixelSize and PixelsPerUnit, so they follow whatever the camera draws into.
 * The viewport pair goes through the screen pair, which alone applies the camera's position.
 */
#include "engine/render/Camera.h"

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Walks the tree depth first, parents before children, skipping inactive branches. The walk ends
// at the first tagged camera; until then first keeps the earliest usable camera as the fallback.
void FindCameras(const Node& n, Camera*& tagged, Camera*& first) {
    if (!n.activeInHierarchy()) return;
    for (auto& c : n.components()) {
        auto* cam = dynamic_cast<Camera*>(c.get());
        if (!cam || !cam->enabled() || cam->IsDestroying()) continue;
        if (!first) first = cam;
        if (!tagged && n.CompareTag("MainCamera")) tagged = cam;
    }
    for (auto& ch : n.children()) {
        if (tagged) return;
        FindCameras(*ch, tagged, first);
    }
}
}  // namespace

Camera* Camera::main() {
    Scene* s = Scene::Current();
    if (!s) return nullptr;
    Camera *tagged = nullptr, *first = nullptr;
    FindCameras(s->root(), tagged, first);
    return tagged ? tagged : first;
}

Vec2 Camera::PixelSize() const {
    if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
    return Input::ScreenSize();
}

float Camera::PixelsPerUnit() const {
    // The floor avoids a division by zero. A size of 5 on a 720-pixel target gives 720 / 10 = 72
    // pixels per unit.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return PixelSize().y / (2.0f * size);
}

Vec2 Camera::HalfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 px = PixelSize();
    float ppu = PixelsPerUnit();
    Vec3 c = node().position();
    // Screen y grows downwards and world y upwards, hence the reversed subtraction.
    return {c.x + (screen.x - px.x * 0.5f) / ppu, c.y + (px.y * 0.5f - screen.y) / ppu, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 px = PixelSize();
    float ppu = PixelsPerUnit();
    Vec3 c = node().position();
    return {(world.x - c.x) * ppu + px.x * 0.5f, px.y * 0.5f - (world.y - c.y) * ppu, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec2 px = PixelSize();
    return ScreenToWorldPoint({v.x * px.x, (1.0f - v.y) * px.y, v.z});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec2 px = PixelSize();
    Vec3 s = WorldToScreenPoint(world);
    return {px.x > 0 ? s.x / px.x : 0, px.y > 0 ? 1.0f - s.y / px.y : 0, s.z};
}

}  // namespace engine
