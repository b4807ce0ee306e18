/*
 * Adds the UI component types to the registry it is given, which the content loader uses; a new UI
 * component needs its own Add line here.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& r) {
    r.Add<Canvas>();
    r.Add<RectTransform>();
    r.Add<Image>();
    r.Add<Label>();
    r.Add<Button>();
    r.Add<GridLayout>();
    r.Add<CanvasGroup>();
}

}  // namespace engine
