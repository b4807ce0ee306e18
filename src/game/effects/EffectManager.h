// The effect pool. For now only the win's fireworks, which have nothing to show yet.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class EffectManager : public engine::Component {
    ENGINE_COMPONENT(EffectManager)
public:
    static EffectManager* Instance;
    int fireWorks = 0;  // fireworks started so far

    void Awake() override;
    void OnDestroy() override;
    void FireWork();
};

}  // namespace kegloop
