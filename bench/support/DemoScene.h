// A small scene drawn through every renderer (sky, ground mesh, rope line, ball, pins,
// blocks, world text): the render benchmark's first frame.
#pragma once

#include "engine/core/Scene.h"

namespace bench {

void BuildDemoScene(engine::Scene& scene);

}  // namespace bench
