/*
 * Decides on waking whether a hint stays visible, by checking stored progress against the
 * component's own settings, and switches its node off otherwise.
 */
#include "game/effects/HandTut.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefKeys.h"

namespace kegloop {

void HandTut::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("id", id);
    v("targetCoin", targetCoin);
    v("showTime", showTime);
    v("doneKey", doneKey);
}

const engine::MethodTable* HandTut::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("Deactive", &HandTut::Deactive);
    return &table;
}

void HandTut::Deactive() { node().SetActive(false); }

void HandTut::Awake() {
    bool done = !doneKey.empty() && PrefInfo::Get(PrefKey::TutDone(doneKey));
    if (!done && PrefInfo::GetCoin() >= targetCoin) {
        int shown = PrefInfo::Get(PrefKey::HandTut(id));
        if (shown < showTime) {
            // With showTime 2, a stored 0 becomes 1 and a stored 1 becomes 2, both shown; a stored
            // 2 falls through and hides the hand.
            PrefInfo::Set(PrefKey::HandTut(id), shown + 1);
            return;
        }
    }
    // A done hint, too few coins and used-up showings all end here.
    Deactive();
}

}  // namespace kegloop
