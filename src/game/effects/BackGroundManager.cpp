/*
 * Shows one background picture per level and keeps it fitted to the main camera. Set only swaps
 * the sprite; LateUpdate runs Cover, which rescales when the view size or the sprite's path
 * differs from the pair stored at the last fit.
 */
#include "game/effects/BackGroundManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace kegloop {

using engine::Log;

BackGroundManager* BackGroundManager::Instance = nullptr;

void BackGroundManager::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("backGroundSR", backGroundSR);
    v("backGroundSprites", backGroundSprites);
}

void BackGroundManager::Awake() { Instance = this; }

void BackGroundManager::Start() {
    if (!backGroundSR) Log::Error("BackGroundManager: set \"backGroundSR\" to the background's SpriteRenderer");
    if (backGroundSprites.empty()) Log::Error("BackGroundManager: \"backGroundSprites\" is empty; no background shows");
}

void BackGroundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int BackGroundManager::PictureIndex(int level, int count) {
    if (count <= 0) return 0;
    int i = (level - 1) % count;
    // C++ remainders keep the sign of the dividend: with 5 pictures, level 0 gives -1, which
    // becomes 4, and level 7 gives 1.
    return i < 0 ? i + count : i;
}

void BackGroundManager::Set(int level) {
    currentLevel = level;
    if (!backGroundSR || backGroundSprites.empty()) return;
    backGroundSR->sprite = backGroundSprites[size_t(PictureIndex(level, int(backGroundSprites.size())))];
}

void BackGroundManager::Cover(const engine::Camera& camera) {
    if (!backGroundSR) return;
    engine::Vec2 view = camera.HalfExtents() * 2.0f;
    const std::string& path = backGroundSR->sprite.Path();
    if (view == coveredView_ && path == coveredPath_) return;
    // The previous fit's size is dropped before measuring, or the scale would build on an already
    // scaled picture.
    backGroundSR->size = {};
    engine::Vec2 art = backGroundSR->WorldSize();
    if (art.x <= 0 || art.y <= 0) return;  // no picture, or nothing to read its size (headless)
    // Stored only after a successful measurement, so a picture without a size yet is tried again
    // next frame.
    coveredView_ = view;
    coveredPath_ = path;
    // The larger ratio fills both directions: view 9 × 16 and art 6 × 8 give max(1.5, 2) = 2, so a
    // 12 × 16 picture.
    float s = std::max(view.x / art.x, view.y / art.y);
    backGroundSR->size = art * s;
}

void BackGroundManager::LateUpdate() {
    if (!camera_) camera_ = engine::Camera::main();
    if (camera_) Cover(*camera_);
}

}  // namespace kegloop
