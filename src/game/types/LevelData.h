// The identity of one level, and the catalog of every level per mode. Catalog entries live
// for the whole run (they are never freed), so `next` never dangles; a LevelData copied out
// of the catalog keeps pointing at the catalog's next level.
#pragma once

#include <memory>
#include <vector>

#include "game/types/GameMode.h"

namespace kegloop {

class LevelData {
public:
    LevelData() = default;
    LevelData(int level, GameMode mode) : level(level), mode(mode) {}

    int level = 0;                       // counted from 1; 0 with Normal: no level selected
    GameMode mode = GameMode::Normal;
    const LevelData* next = nullptr;     // level + 1 of the same mode; null for the last and outside the catalog

    /// Same level and mode; `next` takes no part.
    bool Equals(const LevelData& o) const { return level == o.level && mode == o.mode; }
    bool operator==(const LevelData& o) const { return Equals(o); }
    /// The value meaning that no level is selected.
    static LevelData None() { return LevelData(0, GameMode::Normal); }
};

/// The ordered levels of one mode: element i is level i + 1.
class Data {
public:
    /// Links the current last level to `levelData`, then appends it.
    void Add(std::unique_ptr<LevelData> levelData);
    /// Level `level`; numbers above Count() give the last level. Below 1 is logged and gives level 1.
    const LevelData& Get(int level) const;
    int Count() const { return int(data.size()); }

    std::vector<std::unique_ptr<LevelData>> data;
};

}  // namespace kegloop
