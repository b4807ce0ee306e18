// Small steps the menus share: show a node that may be missing, set a label that may be
// missing, the "Current" flag of a button's animator.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace kegloop::menubits {

inline void Shown(const engine::Ref<engine::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
inline void SetText(const engine::Ref<engine::Label>& l, const std::string& text) {
    if (l) l->SetText(text);
}
/// Sets the animator's "Current" flag; false when the node has no animator with it.
inline bool SetCurrentAnim(engine::Component& c, bool on) {
    auto* a = c.node().GetComponent<engine::Animator>();
    if (!a || !a->HasParameter("Current")) return false;
    a->SetBool("Current", on);
    return true;
}

}  // namespace kegloop::menubits
