/*
 * Gives list buttons their shared part: the click sound and the report of a selection to the
 * owning list. Both are reachable by name through the method table and dispatch virtually, so a
 * derived button's version runs.
 */
#include "app/framework/ButtonAbstract.h"

#include "app/framework/ButtonManager.h"
#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace kegloop {

void ButtonAbstract::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("manager", manager);
    v("next", next);
    v("previous", previous);
}

const engine::MethodTable* ButtonAbstract::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Sfx", &ButtonAbstract::Sfx)
                                                 .Add("OnSelected", &ButtonAbstract::OnSelected);
    return &table;
}

void ButtonAbstract::Awake() { _transform = &node(); }

void ButtonAbstract::Sfx() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

void ButtonAbstract::OnSelected() {
    // The word answers whether the manager is missing, so a properly wired button logs "False".
    engine::Log::Info(node().name(), " ", manager ? "False" : "True");
    if (ButtonManager* m = manager.Get()) m->OnSelected(*this);
}

}  // namespace kegloop
