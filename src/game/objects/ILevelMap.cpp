/*
 * Keeps a replaceable lookup function instead of a map, so each request asks afresh.
 */
#include "game/objects/ILevelMap.h"

namespace kegloop {

namespace {
ILevelMap* (*gLookup)() = nullptr;
}  // namespace

ILevelMap* SelectedLevelMap() { return gLookup ? gLookup() : nullptr; }

void SetSelectedLevelMapLookup(ILevelMap* (*lookup)()) { gLookup = lookup; }

}  // namespace kegloop
