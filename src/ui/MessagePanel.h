// The message between two levels: OK closes it and the next level starts. The back key is
// off while it is open.
#pragma once

#include "app/framework/PanelInterface.h"

namespace kegloop {

class MessagePanel : public PanelInterface {
    ENGINE_COMPONENT(MessagePanel)
public:
    const engine::MethodTable* Methods() const override;
    void OnEnable() override;
    void OnClickOkButton();
    void ClosePanel() override;
};

/// The thank-you panel shown after a rating; it has no behaviour of its own.
class ThankPanel : public engine::Component {
    ENGINE_COMPONENT(ThankPanel)
};

}  // namespace kegloop
