/*
 * Forwards each button's action to the app shell or to the panel that owns it, so the buttons hold
 * no game logic. Actions on a panel go through its static Instance and do nothing when there is
 * none. Actions on the shell go through App, which logs its absence.
 */
#include "ui/PressButtons.h"

#include "app/framework/AppShell.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "ui/GameOverPanel.h"
#include "ui/HomeController.h"
#include "ui/PausePanel.h"
#include "ui/RatePanel.h"
#include "ui/WinGamePanel.h"

namespace kegloop {

namespace {
// May return null after logging, so callers test the result before using it.
AppShell* App() {
    if (!AppShell::Instance) engine::Log::Error("Button: no app controller in the scene");
    return AppShell::Instance;
}
}  // namespace

void Home::Act() {
    if (AppShell* a = App()) a->OnClickButtonHome();
}
void HomePause::Act() {
    if (PausePanel::Instance) PausePanel::Instance->MoveToHome();
}
void PauseButton::Act() {
    if (AppShell* a = App()) a->OnClickPauseButton();
}
// Replay in the level goes to the shell; the two replay buttons below go to their own panels,
// which handle the click themselves.
void ReplayIG::Act() {
    if (AppShell* a = App()) a->Retry();
}
void ReplayBtn::Act() {
    if (GameOverPanel::Instance) GameOverPanel::Instance->OnClickReplayButton();
}
void SkipButton::Act() {
    if (GameOverPanel::Instance) GameOverPanel::Instance->OnClickSkipButton();
}
void ReplayWinGame::Act() {
    if (WinGamePanel::Instance) WinGamePanel::Instance->OnClickReplayButton();
}
void NextLevelWin::Act() {
    if (WinGamePanel::Instance) WinGamePanel::Instance->OnNextLevelButton();
}
void X2Coin::Act() {
    if (WinGamePanel::Instance) WinGamePanel::Instance->OnClickX2CoinButton();
}
void SelectChapter::Act() {
    if (AppShell* a = App()) a->OnClickChapterBtn();
}
void ButtonPlayNow::Act() {
    if (HomeController::Instance) HomeController::Instance->OnClickPlayNowBtn();
}
// Filled in by the settings screen (the reminder switch) and the shop (restoring purchases);
// until then these buttons only press and sound.
void NotiOnSetting::Act() {}
void NotiOffSetting::Act() {}
void Restore::Act() {}
void NoAdsBtn::Act() { engine::Log::Info("ADS!!!!!!!!!!!!!"); }

// Acts on the press itself, with no clip to wait for. RatePanel is looked up on the direct parent
// only, so this node has to stay an immediate child of the popup.
void OnClickImgOG::OnPointerDown(const engine::PointerEvent&) {
    engine::Node* parent = node().parent();
    RatePanel* rate = parent ? parent->GetComponent<RatePanel>() : nullptr;
    if (rate) rate->ClosePanel();
    else engine::Log::Error("OnClickImgOG on '", node().name(), "': no RatePanel on the parent node");
}

}  // namespace kegloop
