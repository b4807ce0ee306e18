// A small scene drawn through every renderer (sky, ground mesh, rope line, ball, pins,
// blocks, world text): what `kegloop` shows until the game's own scenes exist, and a
// smoke test of the presentation layer.
#pragma once

#include "engine/core/Scene.h"

namespace engine {

void BuildDemoScene(Scene& scene);

}  // namespace engine
