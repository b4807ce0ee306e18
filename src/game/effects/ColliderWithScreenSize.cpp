/*
 * Keeps two box colliders on the left and right edges of the main camera's view. Start creates
 * them and calls Place, which measures the view, remembers the camera values it measured with, and
 * scales and moves the walls. LateUpdate compares those remembered values with the camera's
 * present ones and calls Place again when one differs.
 */
#include "game/effects/ColliderWithScreenSize.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

namespace kegloop {

ColliderWithScreenSize* ColliderWithScreenSize::Instance = nullptr;

void ColliderWithScreenSize::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("colDepth", colDepth);
    v("zPosition", zPosition);
}

void ColliderWithScreenSize::Awake() { Instance = this; }
void ColliderWithScreenSize::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Node* ColliderWithScreenSize::MakeWall(const char* name) {
    engine::Node* n = scene().CreateNode(name, &node());
    n->AddComponent<engine::BoxCollider2D>();
    int layer = engine::Layers::NameToLayer("BackGround");
    if (layer < 0) engine::Log::Error("ColliderWithScreenSize: there is no layer \"BackGround\"; the walls stay on layer 0");
    else n->SetLayer(layer);
    return n;
}

void ColliderWithScreenSize::Start() {
    rightCollider = MakeWall("RightCollider");
    leftCollider = MakeWall("LeftCollider");
    // Comes after both walls exist, because Place skips a wall that is not set.
    Place();
}

void ColliderWithScreenSize::Place() {
    if (!cam_) cam_ = engine::Camera::main();
    engine::Camera* cam = cam_.Get();
    if (!cam) {
        engine::Log::Error("ColliderWithScreenSize: no camera; the screen-edge walls are not placed");
        return;
    }
    engine::Vec2 px = cam->PixelSize();
    placedFor_ = px;
    placedSize_ = cam->orthographicSize;
    cameraPos = cam->node().position();
    engine::Vec3 origin = cam->ScreenToWorldPoint({0, 0, 0});
    // Measures along the bottom and side of the screen from one shared corner, then halves: a view
    // 9 units across gives 4.5.
    screenSize.x = (cam->ScreenToWorldPoint({px.x, 0, 0}) - origin).Length() * 0.5f;
    screenSize.y = (cam->ScreenToWorldPoint({0, px.y, 0}) - origin).Length() * 0.5f;
    // A landscape window shows the level in a column: its edges are the visible ones.
    if (cam->clipWidth > 0) screenSize.x = std::min(screenSize.x, cam->clipWidth * 0.5f);
    placedClip_ = cam->clipWidth;

    engine::Vec3 scale{colDepth, 2 * screenSize.y, colDepth};
    // A wall's centre lies half a thickness outside the edge, so its inner face meets the edge.
    // Half width 4.5 and colDepth 4 give an offset of 6.5, and 6.5 - 2 = 4.5.
    float offset = screenSize.x + scale.x * 0.5f;
    if (rightCollider) {
        rightCollider->SetLocalScale(scale);
        rightCollider->SetPosition({cameraPos.x + offset, cameraPos.y, zPosition});
    }
    if (leftCollider) {
        leftCollider->SetLocalScale(scale);
        leftCollider->SetPosition({cameraPos.x - offset, cameraPos.y, zPosition});
    }
}

void ColliderWithScreenSize::LateUpdate() {
    engine::Camera* cam = cam_.Get();
    // Exact float comparison works here because the stored values are plain copies of the camera's
    // own, not results of separate arithmetic.
    if (cam && !(cam->PixelSize() == placedFor_ && cam->orthographicSize == placedSize_ && cam->clipWidth == placedClip_))
        Place();
}

}  // namespace kegloop
