/*
 * Maps the pad's local height to the coil's local y scale on every update.
 */
#include "game/objects/SpringCompress.h"

#include "engine/core/Node.h"

namespace kegloop {

void SpringCompress::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("spring", spring);
    v("ground", ground);
    v("distanceScale", distanceScale);
    v("distancePos", distancePos);
    v("currentPos", currentPos);
    v("currentScale", currentScale);
    v("percent", percent);
}

void SpringCompress::Update() {
    // A zero `distancePos` would divide by zero below.
    if (!spring || !ground || distancePos == 0) return;
    float y = ground->localPosition().y;
    currentPos = y;
    // With the defaults, y = 0.75 gives 0.5 × 0.7 + 0.2 = 0.55, and y = 0 leaves 0.2.
    currentScale = y / distancePos * distanceScale + 0.2f;
    percent = y / distancePos;
    spring->SetLocalScale({0.3f, currentScale, 1});
}

}  // namespace kegloop
