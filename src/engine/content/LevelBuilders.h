// Level builders: compact forms in level files that expand at load into ordinary nodes
// (the game cannot tell them from hand-written ones).
//   "Rope"    - segments laid along points, hinged to each other and to their ends
//   "PinRack" - rows of pin prefab instances
//   "Ball"    - a round dynamic body tagged "Ball"
//   "Polygon" - ground and blocks: a polygon collider on a body, with its mesh
#pragma once

namespace engine {

class ContentLoader;

/// Adds the builders above to `loader` (the loader does it when it is made).
void AddLevelBuilders(ContentLoader& loader);

}  // namespace engine
