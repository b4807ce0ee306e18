// The home screen. For now only hiding its top bar when a level starts.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class HomeController : public engine::Component {
    ENGINE_COMPONENT(HomeController)
public:
    static HomeController* Instance;
    void Awake() override;
    void OnDestroy() override;
    /// Shows the top bar of menus and levels instead of the home bar.
    void HideTop();
};

}  // namespace kegloop
