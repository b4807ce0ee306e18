/*
 * Reports a portal whose partner's mouth is higher and less than kPortalLoopReach away sideways.
 * CheckPortalLoops collects the portals below the root and compares each mouth with its partner's;
 * PointerOf and NameBelow then turn the nodes into a JSON pointer and a readable path.
 */
#include "game/content/PortalLoopCheck.h"

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "game/objects/TeleportPortal.h"

namespace kegloop {

namespace {

engine::Vec3 MouthOf(const TeleportPortal& p) { return p.pos ? p.pos->position() : p.node().position(); }

// "/children/i/children/j" of `n` below `root` (the file's JSON pointer of its node).
std::string PointerOf(const engine::Node& root, const engine::Node& n) {
    // The root adds nothing, so the third child of its first child gives "/children/0/children/2".
    if (&n == &root || !n.parent()) return "";
    return PointerOf(root, *n.parent()) + "/children/" + std::to_string(n.GetSiblingIndex());
}

std::string NameBelow(const engine::Node& root, const engine::Node& n) {
    if (&n == &root || !n.parent()) return "";
    std::string up = NameBelow(root, *n.parent());
    // The root's name is left out, and the first name below it gets no leading slash.
    return up.empty() ? n.name() : up + "/" + n.name();
}

}  // namespace

void CheckPortalLoops(const engine::Node& root, const std::string& file, engine::ContentProblems& out) {
    std::vector<TeleportPortal*> portals;
    root.GetComponentsInChildren(portals, true);
    for (TeleportPortal* p : portals) {
        const TeleportPortal* to = p->other.Get();
        if (!to) continue;
        engine::Vec3 from = MouthOf(*p), at = MouthOf(*to);
        // From (0, 1) to (0.5, 4) is reported, as 4 is above 1 and 0.5 is under 0.95; the way back
        // fails the height test, so a linked pair is reported once.
        if (at.y <= from.y || std::abs(at.x - from.x) >= kPortalLoopReach) continue;
        out.push_back({file, PointerOf(root, p->node()),
                       "portal \"" + NameBelow(root, p->node()) + "\" sends to \"" + NameBelow(root, to->node()) +
                           "\" straight above it: a ball let out there falls back in for ever; move them at least " +
                           std::to_string(kPortalLoopReach).substr(0, 4) + " apart sideways"});
    }
}

}  // namespace kegloop
