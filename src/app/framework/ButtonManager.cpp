/*
 * Supplies what button lists share: scene-bound references, the node lookup on waking and
 * switching the list through its own node.
 */
#include "app/framework/ButtonManager.h"

#include "app/framework/ButtonAbstract.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace kegloop {

void ButtonManager::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("content", content);
    v("next", next);
    v("previous", previous);
    v("list", list);
}

// A derived Awake must call this one, or `_transform` stays unset.
void ButtonManager::Awake() { _transform = &node(); }
void ButtonManager::Active() { node().SetActive(true); }
void ButtonManager::Deactive() { node().SetActive(false); }

}  // namespace kegloop
