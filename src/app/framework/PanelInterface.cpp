/*
 * Opens and closes a popup through its animator's "Close" flag. Deactive only raises the flag and
 * leaves the node on; the follow-up belongs to ClosePanel, which is called by name. Active lowers
 * the flag and then switches the node on.
 */
#include "app/framework/PanelInterface.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"

namespace kegloop {

namespace {
constexpr const char* kClose = "Close";
}

// Pointers to virtual methods dispatch on the real object, so the name "ClosePanel" reaches a
// derived popup's override without that class adding it again.
const engine::MethodTable* PanelInterface::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Deactive", &PanelInterface::Deactive)
                                                 .Add("ClosePanel", &PanelInterface::ClosePanel)
                                                 .Add("SetUp", &PanelInterface::SetUp)
                                                 .Add("Active", &PanelInterface::Active);
    return &table;
}

engine::Animator* PanelInterface::Anim() const { return GetComponent<engine::Animator>(); }

void PanelInterface::Deactive() {
    if (engine::Animator* a = Anim(); a && a->HasParameter(kClose)) a->SetBool(kClose, true);
}

void PanelInterface::SetUp() { Active(); }

void PanelInterface::Active() {
    // An animator that stays enabled (the popup reopened mid-close) keeps its parameters.
    if (engine::Animator* a = Anim(); a && a->HasParameter(kClose)) a->SetBool(kClose, false);
    node().SetActive(true);
}

// The flag alone is not enough: nothing here clears "Close" when the node goes off, so a popup
// already closed could still hold true. An inactive node therefore counts as not closing.
bool PanelInterface::IsClosing() const {
    engine::Animator* a = Anim();
    return a && node().activeInHierarchy() && a->HasParameter(kClose) && a->GetBool(kClose);
}

}  // namespace kegloop
