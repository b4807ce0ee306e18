// The level map of the current attempt, for level objects that report to it.
#pragma once

namespace kegloop {

class LevelMap;

/// The level map of the current attempt, or null (small test scenes, the home screen's toy).
LevelMap* SelectedLevelMap();

}  // namespace kegloop
