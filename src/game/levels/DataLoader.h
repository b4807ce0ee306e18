// The level catalog: every level of every mode, built once, linked level to level.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "game/types/LevelData.h"

namespace kegloop {

class Controller;

class DataLoader : public engine::Component {
    ENGINE_COMPONENT(DataLoader)
public:
    static DataLoader* Instance;

    using Catalog = std::array<Data, 4>;  // indexed by GameMode
    /// Builds the catalog on the first call and returns the same one afterwards. The
    /// catalog outlives every scene: entries are shared by reference for the whole run.
    Catalog& Load();
    /// The catalog itself, also before any loader woke.
    static Catalog& Shared();

    Catalog* loadedData = nullptr;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kegloop
