// Backgrounds per level. For now it remembers the level asked for.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class BackGroundManager : public engine::Component {
    ENGINE_COMPONENT(BackGroundManager)
public:
    static BackGroundManager* Instance;
    int currentLevel = 0;

    void Awake() override;
    void OnDestroy() override;
    void Set(int level);
};

}  // namespace kegloop
