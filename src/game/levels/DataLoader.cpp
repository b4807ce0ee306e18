/*
 * Builds the level catalog once, on first use, and hands the same object to loaders and to callers
 * without one.
 */
#include "game/levels/DataLoader.h"

#include "game/types/GameMode.h"

namespace kegloop {

DataLoader* DataLoader::Instance = nullptr;

DataLoader::Catalog& DataLoader::Shared() {
    // Built once and kept for the whole run: LevelData are shared by reference.
    static Catalog catalog = [] {
        Catalog c;
        // Modes index the array while levels count from 1, so a mode with 3 levels gets 1, 2 and
        // 3.
        for (int m = 0; m < TOTAL_MODE; ++m)
            for (int level = 1; level <= GetTotalLevel(GameMode(m)); ++level)
                c[size_t(m)].Add(std::make_unique<LevelData>(level, GameMode(m)));
        return c;
    }();
    return catalog;
}

DataLoader::Catalog& DataLoader::Load() {
    if (!loadedData) loadedData = &Shared();
    return *loadedData;
}

void DataLoader::Awake() {
    Instance = this;
    loadedData = &Load();
}

void DataLoader::OnDestroy() {
    // A loader that woke later stays the Instance when an older one is destroyed.
    if (Instance == this) Instance = nullptr;
}

}  // namespace kegloop
