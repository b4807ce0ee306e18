/*
 * Turns a back press into one step back from the screen in front. Check filters the press by time
 * and by canBack, then Dispatch picks the step from app.current. Most rows call into the
 * controller or a panel and then write the new screen into app.current, which the next press will
 * read.
 */
#include "app/BackKey.h"

#include "ads/WatchAdPanel.h"
#include "app/Controller.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelMap.h"
#include "ui/AdsOffLineController.h"
#include "ui/Exit.h"
#include "ui/GameOverPanel.h"
#include "ui/MessagePanel.h"
#include "ui/NotiComingSoon.h"
#include "ui/NotiNextChapter.h"
#include "ui/PausePanel.h"
#include "ui/RatePanel.h"
#include "ui/WinGamePanel.h"

namespace kegloop {

void BackKey::Check(Controller& app) {
    // A press during the delay is dropped, not queued: with a delay of 0.5, a press handled at
    // 10.0 blocks others up to and including 10.5.
    if (!engine::Input::BackPressed() || engine::Time::time() <= app.timeBack || !app.canBack) return;
    Dispatch(app);
    app.timeBack = engine::Time::time() + app.delayBack;
}

void BackKey::Dispatch(Controller& app) {
    GameController* gc = app.gameController.Get();
    // There is no default row, so a screen without one does nothing, yet the press still starts
    // the delay in Check.
    switch (app.current) {
        case screen::shop:
        case screen::menuchap:
            // The shop comes later; over a level it will return to the level.
            app.DelayHomeMenu();
            app.current = screen::home;
            break;
        case screen::home:
            if (app.quitPanel) app.quitPanel->SetUp();
            break;
        case screen::menulevel:
            app.LevelToChap();
            app.current = screen::menuchap;
            break;
        // GameToLevel sets current itself, because it may end at the level list or at home.
        case screen::game: app.GameToLevel(); break;
        case screen::pause:
            if (app.pausePanel) app.pausePanel->ReturnGame();
            app.current = screen::game;
            break;
        case screen::gameover:
            if (app.gameOverPanel) app.gameOverPanel->node().SetActive(false);
            app.Retry();
            app.current = screen::game;
            break;
        case screen::win:
            if (app.winGamePanel) {
                app.winGamePanel->OnNextLevelButton();
                app.winGamePanel->StopAllCoroutines();
            }
            app.current = screen::game;
            break;
        case screen::quit:
            if (app.quitPanel) app.quitPanel->Deactive();
            app.current = screen::home;
            break;
        case screen::endchapter:
            app.DelayHomeMenu();
            app.current = screen::home;
            if (app.messagePanel) app.messagePanel->node().SetActive(false);
            if (app.notiBuyChapter) app.notiBuyChapter->SetActive(false);
            if (app.notiNextChapter) app.notiNextChapter->node().SetActive(false);
            if (app.notiComingSoon) app.notiComingSoon->node().SetActive(false);
            if (app.ratePanel) app.ratePanel->node().SetActive(false);
            break;
        case screen::comingsoon:
            // PrepareHome does not take a level down as DelayHomeMenu does, so that is done here
            // first.
            if (gc && gc->node().activeSelf()) {
                if (GameUI::Instance) GameUI::Instance->Deactive();
                gc->StopCorou();
                gc->ResetGame();
                if (gc->levelMap) gc->levelMap->HideLevel();
            }
            app.PrepareHome(false);
            if (app.notiComingSoon) app.notiComingSoon->Deactive();
            app.current = screen::home;
            break;
        case screen::setting:
        case screen::message:
        case screen::get3star:
        case screen::adsOffLine:
            // Blocked (canBack) until the panel's time has run out.
            if (app.adsOffLineController) app.adsOffLineController->ClosePanel();
            break;
        case screen::adpanel:
            // The scene's reference is preferred, with the static instance as fallback. ToHome
            // closes the gate without resuming the interrupted action, and current is then moved
            // off adpanel, which the gate had set when it was raised.
            if (WatchAdPanel* gate = app.watchAdPanel ? app.watchAdPanel.Get() : WatchAdPanel::Instance) gate->ToHome();
            app.current = screen::home;
            break;
    }
}

}  // namespace kegloop
