#include "ui/PausePanel.h"

#include "app/framework/AppShell.h"
#include "audio/SoundManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Node.h"

namespace kegloop {

PausePanel* PausePanel::Instance = nullptr;

void PausePanel::Awake() {
    Instance = this;
    IPauseScreen::Instance = this;
}
void PausePanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IPauseScreen::Instance == this) IPauseScreen::Instance = nullptr;
}
void PausePanel::MoveToHome() {
    node().SetActive(false);
    if (AppShell::Instance) AppShell::Instance->GameToLevel();
}

void PausePanel::ReturnGame() {
    engine::Time::SetTimeScale(1);
    if (AppShell::Instance) {
        AppShell::Instance->isPausing = false;
        AppShell::Instance->current = screen::game;
    }
    if (SoundManager::Instance) SoundManager::Instance->ContinueSound();
    node().SetActive(false);
}

}  // namespace kegloop
