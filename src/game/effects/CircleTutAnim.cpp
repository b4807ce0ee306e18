/*
 * Adds the angle once per Update, so turning speed follows the frame rate.
 */
#include "game/effects/CircleTutAnim.h"

#include "engine/core/Node.h"

namespace kegloop {

void CircleTutAnim::Update() { node().SetLocalRotation(node().localRotation() + float(angle)); }

}  // namespace kegloop
