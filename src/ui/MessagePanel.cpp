/*
 * Keeps the back key off while the message is open; closing hides the panel, asks AppShell for the
 * next level and turns the key on again.
 */
#include "ui/MessagePanel.h"

#include "app/framework/AppShell.h"
#include "engine/core/Node.h"

namespace kegloop {

const engine::MethodTable* MessagePanel::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(PanelInterface::Methods()).Add("OnClickOkButton", &MessagePanel::OnClickOkButton);
    return &table;
}

void MessagePanel::OnEnable() {
    if (AppShell::Instance) AppShell::Instance->canBack = false;
}

void MessagePanel::OnClickOkButton() { Deactive(); }

// Without an AppShell the panel still hides, but no level starts.
void MessagePanel::ClosePanel() {
    node().SetActive(false);
    if (AppShell* app = AppShell::Instance) {
        app->NextLevel();
        app->canBack = true;
    }
}

}  // namespace kegloop
