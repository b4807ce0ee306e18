/*
 * Ensures the RectTransform without which Canvas neither draws nor hit-tests a graphic.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) node().AddComponent<RectTransform>();
}

}  // namespace engine
