// The first level's popup: a card that shows what to do and closes through its animation.
#pragma once

#include "app/framework/PanelInterface.h"

namespace kegloop {

class tutlv1Panel : public PanelInterface {
    ENGINE_COMPONENT(tutlv1Panel)
public:
    /// Hides the popup's node, then the base's follow-up.
    void ClosePanel() override;
};

}  // namespace kegloop
