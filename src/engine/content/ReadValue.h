// Plain value readers shared by the node reader and the level builders.
#pragma once

#include <string>

#include "engine/content/JsonFile.h"
#include "engine/core/Math.h"

namespace engine {

/// Reads `minCount`..`maxCount` numbers into `out` (their number into `count`); false, with
/// `error` set to what was expected, when the value has the wrong shape.
bool ReadVec(const Json& v, float* out, int minCount, int maxCount, int& count, std::string& error);
/// Reads a colour; false, with `error` set to what was expected, when the value is wrong.
bool ReadColor(const Json& v, Color& out, std::string& error);

}  // namespace engine
