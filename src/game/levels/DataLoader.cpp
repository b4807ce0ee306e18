#include "game/levels/DataLoader.h"

#include "app/Controller.h"

namespace kegloop {

DataLoader* DataLoader::Instance = nullptr;

namespace {
DataLoader::Catalog* gCatalog = nullptr;  // built once, never freed (entries are shared)
}

DataLoader::Catalog& DataLoader::Load() {
    if (loadedData) return *loadedData;
    if (!gCatalog) {
        auto* catalog = new Catalog;
        for (int m = 0; m < Controller::TOTAL_MODE; ++m) {
            Data list;
            for (int level = 1; level <= Controller::GetTotalLevel(GameMode(m)); ++level)
                list.Add(std::make_unique<LevelData>(level, GameMode(m)));
            (*catalog)[size_t(m)] = std::move(list);
        }
        gCatalog = catalog;
    }
    loadedData = gCatalog;
    return *loadedData;
}

void DataLoader::Awake() {
    Instance = this;
    loadedData = &Load();
}

void DataLoader::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace kegloop
