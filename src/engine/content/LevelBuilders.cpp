#include "engine/content/LevelBuilders.h"

#include "engine/content/ContentLoader.h"

namespace engine {

void AddLevelBuilders(ContentLoader&) {}

}  // namespace engine
