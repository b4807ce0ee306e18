// The app controller. For now it carries what the level play core needs: the level counts,
// the start-of-level wait, starting and leaving levels, the interstitial checkpoint and the
// top bar. Menus and the rest of the navigation come with the screens.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "game/types/LevelData.h"
#include "persistence/PrefKeys.h"

namespace kegloop {

class GameController;
class GameUI;
class WinGamePanel;
class GameOverPanel;

class Controller : public engine::Component {
    ENGINE_COMPONENT(Controller)
public:
    static constexpr int TOTAL_MODE = kegloop::TOTAL_MODE;
    static constexpr std::array<int, TOTAL_MODE> totalLevelList = kegloop::totalLevelList;
    static constexpr float LEVEL_WAIT_TIME = kegloop::LEVEL_WAIT_TIME;  // real seconds a level stands still at its start
    static Controller* Instance;

    static int GetTotalLevel(GameMode mode);

    engine::Ref<GameController> gameController;
    engine::Ref<GameUI> gameUI;
    engine::Ref<WinGamePanel> winGamePanel;
    engine::Ref<GameOverPanel> gameOverPanel;
    engine::Ref<engine::Node> topUI;   // child 0 over menus, game and results; child 1 over home
    bool isReward = false;
    bool isTest = false;  // developer switch: rewards without a video (the scene turns it on)
    int countGame = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Every level start: counts and logs it, shows the game screen and prepares the level.
    /// False (logged) when the level cannot be started.
    bool ActiveGame(const LevelData& levelData);
    bool PrepareGame(const LevelData& levelData);
    /// The level after the one just played.
    void NextLevel();
    void Retry();
    /// Leaves the level for the level menu (the menus are not built yet: the game screen closes).
    void GameToLevel();
    void PrepareMenu(bool toMenu);

    /// Interstitials are paced by rules still to come: none is allowed until then
    /// (`interAllowed` stands in for the rules' answer).
    bool isAllowShowInter() const { return interAllowed; }
    bool interAllowed = false;
    void ResetCountGame() { countGame = 0; }
    /// Re-reads the pacing settings (after the remote configuration).
    void LoadRule();
    /// The interstitial checkpoint with the switch `key` (one of the "ads_inter_allow_"
    /// keys): true when an interstitial was asked for.
    bool InterstitialCheckpoint(const IntPref& key);
    /// Shows child `index` of the top bar, hides the other, activates the bar.
    void ShowTopBar(int index);
    /// A rewarded video was granted: the pacing rules hold interstitials back for 30 s.
    void SetRewardUser();
};

}  // namespace kegloop
