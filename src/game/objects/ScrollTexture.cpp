#include "game/objects/ScrollTexture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace kegloop {

void ScrollTexture::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("speed", speed);
    v("direct", direct);
    v("speedMove", speedMove);
    v("isLoop", isLoop);
    v("start", start);
    v("end", end);
    v("currentscroll", currentscroll);
}

void ScrollTexture::Start() {
    mesh_ = GetComponent<engine::MeshRenderer>();
    if (!mesh_) {
        engine::Log::Error("ScrollTexture: '", node().Path(), "' has no MeshRenderer whose texture could drift");
        return;
    }
    _material = &mesh_->material(0);
    baseOffset_ = _material->textureOffset;
    StartCoroutine(Scrolling());
}

engine::Routine ScrollTexture::Scrolling() {
    // One loop for the component's life (a routine that started itself anew every frame
    // piled up a routine per frame).
    for (;;) {
        Step();
        co_await engine::Wait::NextFrame();
    }
}

void ScrollTexture::Step() {
    if (isLoop) {
        speed += direct * 0.01f;
        if (speed <= 0.9f || speed >= 1.1f) direct = -direct;
    } else {
        speed -= speedMove * direct;
    }
    if (!mesh_) return;
    _material = &mesh_->material(0);   // fetched anew: the mesh owns it
    engine::Vec3 offset{speed, 1, 0};
    _material->SetVector("_Offset", offset);
    // Whole widths change nothing on a repeating texture; dropping them keeps precision
    // after minutes of drift.
    _material->textureOffset = {baseOffset_.x + offset.x - std::floor(offset.x), baseOffset_.y + offset.y - std::floor(offset.y)};
}

}  // namespace kegloop
