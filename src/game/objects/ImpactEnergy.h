// The impact strength every level object compares.
#pragma once

#include "engine/core/Math.h"

namespace kegloop {

/// E = 0.5 × mass × |relative velocity|².
inline float ImpactEnergy(float mass, engine::Vec2 relativeVelocity) {
    return 0.5f * mass * relativeVelocity.SqrLength();
}

}  // namespace kegloop
