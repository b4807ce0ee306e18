#include "game/effects/CameraFit.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace kegloop {

void CameraFit::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("width", width);
    v("height", height);
}

void CameraFit::Awake() {
    camera_ = GetComponent<engine::Camera>();
    if (!camera_) engine::Log::Error("CameraFit: '", node().Path(), "' has no Camera to fit");
    Fit();
}

void CameraFit::Update() { Fit(); }

float CameraFit::SizeFor(float aspect, float w, float h) {
    if (!(aspect > 0)) return h * 0.5f;
    return std::max(h * 0.5f, w * 0.5f / aspect);
}

void CameraFit::Fit() {
    if (camera_) camera_->orthographicSize = SizeFor(camera_->aspect(), width, height);
}

}  // namespace kegloop
