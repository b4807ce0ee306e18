/*
 * Sets the camera's orthographic size from the screen's aspect in Awake and again each Update, so
 * a resized window is followed.
 */
#include "game/effects/CameraFit.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace kegloop {

void CameraFit::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("width", width);
    v("height", height);
    v("widest", widest);
}

void CameraFit::Awake() {
    camera_ = GetComponent<engine::Camera>();
    if (!camera_) engine::Log::Error("CameraFit: '", node().Path(), "' has no Camera to fit");
    Fit();
}

void CameraFit::Update() { Fit(); }

float CameraFit::SizeFor(float aspect, float w, float h) {
    // Written as a negation so that NaN takes this path too, along with zero and negative aspects.
    if (!(aspect > 0)) return h * 0.5f;
    // With 9 × 16 and aspect 0.5: max(8, 4.5 / 0.5) = 9, a view 18 high and 9 across.
    return std::max(h * 0.5f, w * 0.5f / aspect);
}

void CameraFit::Fit() {
    if (!camera_) return;
    camera_->orthographicSize = SizeFor(camera_->aspect(), width, height);
    float across = 2 * camera_->orthographicSize * camera_->aspect();
    camera_->clipWidth = widest > 0 && across > widest ? widest : 0;
}

}  // namespace kegloop
