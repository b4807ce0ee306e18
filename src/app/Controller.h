// The app controller: the root of the main scene, through which every screen is reached.
// It records the screen in front (`current`) and where the running level was started
// from (`prev`), and owns the transitions between home, menus, levels and result screens:
// start a level (ActiveGame), the next one, retry, a random one, back to the menus or
// home. The back key is dispatched on `current` every frame (BackKey.cpp).
//
// Waking asks for 60 frames per second, registers the controller (Instance, and AppShell
// for the screens below it) and reads the pacing rules; the first frame opens the home
// screen, once every manager has woken and stored its Instance.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ads/AdPacing.h"
#include "app/framework/AppShell.h"
#include "engine/core/Component.h"
#include "game/types/LevelData.h"
#include "persistence/PrefKeys.h"

namespace engine {
class Label;
}

namespace kegloop {

class GameController;
class GameUI;
class HomeController;
class WinGamePanel;
class GameOverPanel;
class PausePanel;
class WatchAdPanel;
class Get3StarController;
class Exit;
class MessageController;
class MessagePanel;
class NotiComingSoon;
class NotiNextChapter;
class RatePanel;
class MenuController;
class LevelButtonManager;
class ChallengeButtonManager;
class AdsOffLineController;

class Controller : public engine::Component, public AppShell, public AdPacing {
    ENGINE_COMPONENT(Controller)
public:
    static constexpr int TOTAL_MODE = kegloop::TOTAL_MODE;
    static constexpr std::array<int, TOTAL_MODE> totalLevelList = kegloop::totalLevelList;
    static constexpr float LEVEL_WAIT_TIME = kegloop::LEVEL_WAIT_TIME;  // real seconds a level stands still at its start
    static constexpr double dailyWaitTime = double(0.05f);  // hours to the next daily reward
    static constexpr int versionCode = 1;
    static constexpr bool TEST_MODE = false;        // true: every level reads as finished
    static constexpr double remindPlayTime = 1440, remindPlayTime2 = 4320;
    static Controller* Instance;

    static int GetTotalLevel(GameMode mode);
    static int GetVersionCode() { return versionCode; }

    // Screens (scene references) -----------------------------------------------------------
    engine::Ref<GameController> gameController;
    engine::Ref<HomeController> homeController;
    engine::Ref<GameUI> gameUI;
    engine::Ref<WinGamePanel> winGamePanel;
    engine::Ref<GameOverPanel> gameOverPanel;
    engine::Ref<PausePanel> pausePanel;
    engine::Ref<WatchAdPanel> watchAdPanel;     // the watch-ad gate
    engine::Ref<Get3StarController> get3StarPanel;  // the three-star offer
    engine::Ref<engine::Node> topUI;            // child 0 over menus, game and results; child 1 over home
    engine::Ref<engine::Label> coinText;        // the coin balance of the top bars
    engine::Ref<Exit> quitPanel;
    engine::Ref<MessagePanel> messagePanel;
    engine::Ref<RatePanel> ratePanel;
    engine::Ref<NotiNextChapter> notiNextChapter;
    engine::Ref<engine::Node> notiBuyChapter;   // the premium chapter offer's node
    engine::Ref<NotiComingSoon> notiComingSoon;
    engine::Ref<engine::Node> pleaseWaitPanel;  // shown while a check or an ad is pending
    engine::Ref<MessageController> notiNoAdsAvail;
    engine::Ref<MessageController> restoreSuccess;  // the general message popup
    engine::Ref<MenuController> menuController;          // the chapter menu
    engine::Ref<LevelButtonManager> menuLevelController;  // the level menu of a chapter
    engine::Ref<ChallengeButtonManager> challengeButtonManager;  // the home screen's challenge menu
    engine::Ref<AdsOffLineController> adsOffLineController;      // the house ad in place of a missing video

    // Settings (scene values) ----------------------------------------------------------------
    int chapterTotal = 17;
    float delayBack = 0;        // seconds between two handled back-key presses
    std::string storeLink = "https://play.google.com/store/apps/details?id=";  // + the package id
    std::string packageId = "com.kegloop.game";
    std::string updateTitle = "NEW UPDATE";  // the update notice (scene texts)
    std::string updateMessage = "NEW UPDATE IS AVAILABLE\nPRESS OK TO UPDATE NOW";

    // State --------------------------------------------------------------------------------
    float timeBack = 0;          // game-clock time before which the back key is ignored
    int countGame = 0;           // levels started since the last interstitial
    bool canShowUpdate = false;  // the update notice has been shown in this run
    bool isReward = false, isIAP = false;
    int currentPremiumChapter = 0;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Transitions ----------------------------------------------------------------------------
    /// Every start of a level. Counted and logged only once its map is set up; a level that
    /// cannot start is logged and the player is taken home.
    bool ActiveGame(const LevelData& levelData) override;
    /// Resets the level controller and sets the level up; false (logged) when it has no map.
    bool PrepareGame(const LevelData& levelData) override;
    void NextLevel() override;
    void NextLevelAfterSkip() override;
    void Retry() override;
    void PlayRandom() override;
    /// To the home screen from anywhere (closes what is open).
    void DelayHomeMenu();
    void OnClickButtonHome() override { DelayHomeMenu(); }
    void PrepareHome(bool toHome);
    void PrepareMenu(bool toMenu) override;
    void OnClickChapterBtn() override;
    void OnClickPlusCoin() override;
    void OnClickPauseButton() override;
    void On3StarRewarded() override;
    void GameToLevel() override;
    void LevelToChap();
    /// The home screen is up (the first frame opens it; --level asks earlier).
    void EnsureHome();

    // Queries ------------------------------------------------------------------------------
    int GetStarInChaper(int chapter) override;
    bool OpenPremiumOffer(int chapter) override;
    /// Start-up: opens the premium chapters whose wait has passed.
    void SetUpPremiumChapter();
    void LoadChapter();
    int VersionCode() const override { return versionCode; }
    MessageController* MessagePopup() override;
    /// The level as three digits at least: 7 -> "007", 42 -> "042", 150 -> "150".
    static std::string convertLv(int level);
    /// True once for `value` in `array` in the life of the save ("Rate_In_" + value).
    static bool IsExistInArray(int value, const std::vector<int>& array);
    /// "11,25" -> {11, 25}; false (and `out` empty) for anything that is not such a list.
    static bool ParseIntList(const std::string& text, std::vector<int>& out);

    // Pacing (the lists and their settings are AdPacing's) -------------------------------
    /// An interstitial is due now: ads not removed, the tier's time since the last one and
    /// its number of level starts both reached. Errors are logged and answer false.
    bool isAllowShowInter();
    void ResetCountGame();
    /// Reads the pacing settings (at waking and after the remote configuration came).
    void LoadRule();
    /// The interstitial of one of the five moments (`key` its "ads_inter_allow_" switch);
    /// the count and the time restart only when an interstitial was shown.
    bool InterstitialCheckpoint(const IntPref& key) override;
    void SetRewardUser() override;

    void ShowTopBar(int index) override;
    void ShowPleaseWait(bool on) override;
    /// The result panels the scene names, else the ones awake.
    IResultPanel* WinPanel() override;
    IResultPanel* GameOverScreen() override;
    /// Writes the coin balance into `coinText` and the label of the top bar in front.
    void UpdateCoin() override;
    engine::Label* CoinLabel() override;
    void ShowMessage(const std::string& title, const std::string& message) override;
    void ShowNoAds() override;

    /// The update notice when the published version is newer and the last level is won
    /// (once per run).
    void CheckUpdateNotice();

private:
    GameController* Game() const;
    /// The scene has a map for `level` (levels are added chapter by chapter).
    bool NextLevelExists(const LevelData& level) const;
    /// After the last level of `mode` there is: the coming-soon notice.
    void ShowComingSoon(GameMode mode);
    engine::Routine DoWaitActiveGame();
    engine::Routine OneFrame();
    bool homeOpened_ = false;
};

}  // namespace kegloop
