#include "app/framework/Panel.h"

#include "engine/core/Node.h"

namespace kegloop {

const engine::MethodTable* Panel::Methods() const {
    // Scene-bound buttons and animation events call these by name; each goes through the
    // virtual, so a derived panel's own version runs.
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Deactive", &Panel::Deactive)
                                                 .Add("SetUp", &Panel::SetUp)
                                                 .Add("Active", &Panel::Active)
                                                 .Add("Close", &Panel::Close);
    return &table;
}

void Panel::Deactive() { node().SetActive(false); }
void Panel::SetUp() { Active(); }
void Panel::Active() { node().SetActive(true); }

}  // namespace kegloop
