#pragma once

namespace kegloop {

class LevelMap;

/// The outcome of an attempt: `totalStar` 0 is a loss, a win reports 3.
class IOnLevelFinished {
public:
    virtual ~IOnLevelFinished() = default;
    virtual void OnFinished(LevelMap* levelMap, int totalStar, bool isSkipped) = 0;
};

}  // namespace kegloop
