#include "ui/PausePanel.h"

#include "app/Controller.h"
#include "engine/core/Node.h"

namespace kegloop {

PausePanel* PausePanel::Instance = nullptr;

void PausePanel::Awake() { Instance = this; }
void PausePanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void PausePanel::MoveToHome() {
    node().SetActive(false);
    if (Controller::Instance) Controller::Instance->GameToLevel();
}

}  // namespace kegloop
