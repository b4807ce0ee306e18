/*
 * Closes the card by switching its node off before the base's ClosePanel runs.
 */
#include "ui/tutlv1Panel.h"

#include "engine/core/Node.h"

namespace kegloop {

void tutlv1Panel::ClosePanel() {
    node().SetActive(false);
    PanelInterface::ClosePanel();
}

}  // namespace kegloop
