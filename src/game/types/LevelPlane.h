// Levels are played on the plane z = 0, which the camera (at z = -10) looks at from
// kScreenDepth in front: screen points become level points at that depth.
#pragma once

namespace kegloop {

inline constexpr float kScreenDepth = 10.0f;

}  // namespace kegloop
