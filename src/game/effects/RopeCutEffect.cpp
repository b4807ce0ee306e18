/*
 * Shows the puffs and schedules the switch-off that frees the instance.
 */
#include "game/effects/RopeCutEffect.h"

#include "engine/core/Node.h"

namespace kegloop {

void RopeCutEffect::Active(engine::Vec3 pos) {
    PlaceUnderManager(pos);
    node().SetActive(true);
    Invoke("Deactive", kLifetime);
}

}  // namespace kegloop
