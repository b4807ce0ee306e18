// What the level play calls above it: the app controller's flow and the screens a level
// opens and closes. Each is implemented above game/levels and registers itself when it
// wakes, beside its own `Instance`; the app controller also answers for the result panels
// its scene names, which may still sleep when a level ends. (The screens reach the app
// controller through AppShell, app/framework, which extends ILevelFlow.)
#pragma once

#include "persistence/PrefKeys.h"

namespace engine {
class Node;
}

namespace kegloop {

class LevelData;

/// A result panel (the win panel, the game-over panel).
class IResultPanel {
public:
    virtual ~IResultPanel() = default;
    virtual engine::Node& PanelNode() = 0;
    /// Plays the panel's opening (its node is active).
    virtual void Active() = 0;
};

/// The app controller, as the level play sees it.
class ILevelFlow {
public:
    /// The app controller of the running scene, or null; set while it is awake.
    static ILevelFlow* Instance;

    virtual ~ILevelFlow() = default;
    /// Every start of a level; false (logged) when it could not start.
    virtual bool ActiveGame(const LevelData& levelData) = 0;
    /// Resets the level controller and sets the level up; false (logged) when it has no map.
    virtual bool PrepareGame(const LevelData& levelData) = 0;
    virtual void NextLevel() = 0;          ///< after a won or skipped level
    /// After a granted skip: the watch-ad gate may stop the player first, else NextLevel.
    virtual void NextLevelAfterSkip() = 0;
    virtual void GameToLevel() = 0;        ///< leave the running level for its menu or home
    virtual void PrepareMenu(bool toMenu) = 0;
    /// The interstitial checkpoint with the switch `key` (one of the "ads_inter_allow_"
    /// keys); true when an interstitial was asked for.
    virtual bool InterstitialCheckpoint(const IntPref& key) = 0;
    /// Shows child `index` of the top bar (0 over menus and levels, 1 over home), hides the
    /// other and activates the bar.
    virtual void ShowTopBar(int index) = 0;
    /// A rewarded video paid out (pacing holds interstitials back for a while).
    virtual void SetRewardUser() = 0;
    /// The developer switch: rewards without video, locks open.
    virtual bool IsTest() const = 0;
    /// The pause panel holds the game clock (a level's start freeze must not restart it).
    virtual bool IsPausing() const = 0;
    /// The win and game-over panels of the scene, or null.
    virtual IResultPanel* WinPanel() = 0;
    virtual IResultPanel* GameOverScreen() = 0;
};

/// The home screen, as the level play sees it.
class IHomeScreen {
public:
    static IHomeScreen* Instance;
    virtual ~IHomeScreen() = default;
    virtual void HideTop() = 0;
};

/// The pause panel, as the level play sees it.
class IPauseScreen {
public:
    static IPauseScreen* Instance;
    virtual ~IPauseScreen() = default;
    virtual void MoveToHome() = 0;
};

}  // namespace kegloop
