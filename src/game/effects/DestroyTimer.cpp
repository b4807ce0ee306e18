/*
 * Records real time in seconds at Start; Update converts the elapsed time to milliseconds for the
 * limit.
 */
#include "game/effects/DestroyTimer.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace kegloop {

void DestroyTimer::Start() { startTime = scene().RealTime(); }

void DestroyTimer::Update() {
    if ((scene().RealTime() - startTime) * 1000.0 > kLifetimeMs) scene().Destroy(&node());
}

}  // namespace kegloop
