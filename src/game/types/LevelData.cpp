/*
 * Builds one mode's chain of levels and looks them up by number, pulling numbers outside the range
 * back to the nearest level.
 */
#include "game/types/LevelData.h"

#include "engine/core/Log.h"

namespace kegloop {

void Data::Add(std::unique_ptr<LevelData> levelData) {
    if (!levelData) return;
    // Has to come before the push, which moves levelData away and makes the new level the last
    // one.
    if (!data.empty()) data.back()->next = levelData.get();
    data.push_back(std::move(levelData));
}

const LevelData& Data::Get(int level) const {
    static const LevelData none = LevelData::None();
    if (data.empty()) {
        engine::Log::Error("Data.Get(", level, "): the mode has no levels");
        return none;
    }
    if (level < 1) {
        engine::Log::Error("Data.Get(", level, "): levels count from 1; giving level 1");
        level = 1;
    }
    if (level > Count()) level = Count();
    return *data[size_t(level - 1)];
}

}  // namespace kegloop
