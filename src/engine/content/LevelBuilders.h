// The engine's generic level builder (the game adds its own through ContentRules):
//   "Polygon" - ground and blocks: a polygon collider on a body, with its mesh
#pragma once

namespace engine {

class ContentLoader;

/// Adds the builders above to `loader` (the loader does it when it is made).
void AddLevelBuilders(ContentLoader& loader);

}  // namespace engine
