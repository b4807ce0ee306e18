// The app controller as the screens see it. Screens, popups and buttons sit below the app
// controller (src/app), so they reach it through this interface, which `Controller`
// implements and registers in `Instance` when it wakes. The state here is the
// controller's own (`Controller::Instance->current` is the same field).
//
// Screen flow, in short: every screen writes `current` as it opens; the back key is
// dispatched on `current` and ignored while `canBack` is false (popups switch it off
// while they are open); `prev` says where the running level was started from.
#pragma once

#include <cstdint>
#include <string>

#include "game/levels/LevelScreens.h"
#include "game/types/LevelData.h"
#include "persistence/PrefKeys.h"

namespace engine {
class Label;
}

namespace kegloop {

class MessageController;

/// The screen in front. Values are stored and compared as numbers: keep them.
enum class screen : int32_t {
    shop = 0,
    home = 1,
    menuchap = 2,
    menulevel = 3,
    game = 4,
    pause = 5,
    gameover = 6,
    win = 7,
    quit = 8,
    endchapter = 9,   // a notice in front: end of chapter, premium offer, coming soon, rating
    message = 10,     // no screen sets it
    get3star = 11,    // no screen sets it
    adsOffLine = 12,
    setting = 13,
    adpanel = 14,
    comingsoon = 15,  // after the last level of a mode
};

/// "home", "menuchap"... for logs and tests.
const char* ScreenName(screen s);

class AppShell : public ILevelFlow {
public:
    virtual ~AppShell() = default;
    /// The app controller of the running scene, or null (a test scene without one).
    static AppShell* Instance;

    screen current = screen::shop;  // the screen in front; the home set-up makes it `home`
    screen prev = screen::shop;     // where the running level was started from: home or menuchap
    bool canBack = true;            // the back key is handled at all
    bool isPausing = false;         // a level is paused
    bool isTest = true;             // developer switch: rewards without video, locks open (the scene decides)

    bool IsTest() const override { return isTest; }
    bool IsPausing() const override { return isPausing; }

    // Menus and premium chapters ----------------------------------------------------------
    std::string placePremium;  // where the premium offer was opened: "" or "menu"
    /// Shows the premium offer for `chapter`; false when the scene has none.
    virtual bool OpenPremiumOffer(int chapter) = 0;
    /// The app's own version code (the update reminder compares it).
    virtual int VersionCode() const = 0;
    /// The general message popup (locks, notices), or null.
    virtual MessageController* MessagePopup() = 0;

    // Transitions (each named as the app controller names it; ActiveGame, NextLevel,
    // GameToLevel and the others the level play calls come with ILevelFlow) -------------
    virtual void Retry() = 0;              ///< the current level again
    virtual void PlayRandom() = 0;         ///< a random Normal level from 30 on
    virtual void OnClickButtonHome() = 0;  ///< to the home screen from anywhere
    virtual void OnClickChapterBtn() = 0;  ///< to the chapter menu
    virtual void OnClickPauseButton() = 0;
    virtual void OnClickPlusCoin() = 0;    ///< the shop's coin page from anywhere
    virtual void On3StarRewarded() = 0;    ///< the three-star offer's video paid out

    // Queries and shared steps ----------------------------------------------------------
    /// Stars won in Normal chapter `chapter` (levels 12·c − 11 to 12·c), 0 to 36.
    virtual int GetStarInChaper(int chapter) = 0;
    /// Shows or hides the please-wait overlay (a connectivity check or an ad pending).
    virtual void ShowPleaseWait(bool on) = 0;

    // Coins and messages (the win panel, the shop) ----------------------------------------
    /// The coin balance label of the top bar in front (coin flights land on it), or null.
    virtual engine::Label* CoinLabel() = 0;
    /// Writes the stored balance into the top bars' coin labels.
    virtual void UpdateCoin() = 0;
    /// The general message popup with an OK button.
    virtual void ShowMessage(const std::string& title, const std::string& message) = 0;
    /// The message that no video can be shown now (offline).
    virtual void ShowNoAds() = 0;
};

}  // namespace kegloop
