/*
 * Tints a sprite with the listColor entry at the index of its ObjectColor, and tags solid pieces.
 * Awake looks for a renderer on its own node when none is set, then applies the configured colour
 * through ChangeColor.
 */
#include "game/effects/ColorObjectController.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace kegloop {

void ColorObjectController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("listColor", listColor);
    v("color", color);
    v("isCircle", isCircle);
    v("sr", sr);
}

void ColorObjectController::Awake() {
    if (!sr) sr = GetComponent<engine::SpriteRenderer>();
    ChangeColor(color);
}

void ColorObjectController::ChangeColor(ObjectColor cl) {
    size_t i = size_t(cl);
    // A value outside the list returns before `color` is assigned, so the piece keeps its former
    // colour and tag.
    if (int(cl) < 0 || i >= listColor.size()) {
        engine::Log::Error("ColorObjectController: '", node().Path(), "' has no colour ", int(cl), " in listColor (",
                           listColor.size(), " given, 6 expected)");
        return;
    }
    color = cl;
    if (sr) sr->color = listColor[i];
    else engine::Log::Error("ColorObjectController: '", node().Path(), "' has no SpriteRenderer to colour");
    if (cl != ObjectColor::brown && !isCircle) node().SetTag("Ground");
}

}  // namespace kegloop
