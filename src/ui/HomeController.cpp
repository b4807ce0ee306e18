#include "ui/HomeController.h"

#include "app/Controller.h"

namespace kegloop {

HomeController* HomeController::Instance = nullptr;

void HomeController::Awake() { Instance = this; }
void HomeController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void HomeController::HideTop() {
    if (Controller::Instance) Controller::Instance->ShowTopBar(0);
}

}  // namespace kegloop
