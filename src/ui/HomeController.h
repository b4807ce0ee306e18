// The home screen: the next Normal level on the play button ("LEVEL n", or "PLAY RANDOM
// LEVEL" once all are won), the top bar with the coins, and (as the menus come) the
// settings, shop, chapter and challenge buttons. The app controller cleans, shows and sets
// it up (PrepareHome); starting a level from here goes through ActiveGame with
// `prev` = home. Its texts are content (`levelFormat`, `randomText`).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/levels/ICleanable.h"
#include "game/levels/LevelScreens.h"
#include "game/types/GameMode.h"
#include "game/types/LevelData.h"
#include "game/levels/OnBack.h"

namespace engine {
class Label;
}

namespace kegloop {

class HomeController : public engine::Component, public ICleanable, public kegloop::OnBack, public IHomeScreen {
    ENGINE_COMPONENT(HomeController)
public:
    static HomeController* Instance;

    engine::Ref<engine::Label> currentLevelText;  // the play button's label
    engine::Ref<engine::Node> topPanel;           // the top group (hidden while a level plays)
    engine::Ref<engine::Node> midPanel;           // the main buttons
    engine::Ref<engine::Node> homeButton;         // back to the main buttons where they are hidden
    std::vector<engine::Ref<engine::Node>> settingButtons;  // shown only with the main buttons
    engine::Ref<engine::Node> buyAdIcon;          // shown when advertising is removed
    engine::Ref<engine::Node> menuObj;            // the home screen's toy
    std::string levelFormat = "LEVEL {0}";
    std::string randomText = "PLAY RANDOM LEVEL";
    int levelMax = 1;                             // the level the play button starts
    LevelData levelData;                          // Normal record of the level started from here
    LevelData levelData1;                         // the catalog entry actually started

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetUp();
    void Show();
    void Active() { Show(); }
    void Hide();
    void Deactive();
    void Clean() override {}
    void HideTop() override;
    void displayTop();
    /// The play button.
    void OnClickPlayNowBtn();
    void OnPlayNow();
    /// The next Normal level after a chapter notice: no random level, no sound, `prev` kept.
    void ActiveLevel();
    /// Starts `level` (any mode) as the play button would: `prev` = home, the game music.
    void PlayLevel(const LevelData& level);
    /// A challenge mode button: the lock message below its threshold, else its next level.
    void PlayChallenge(GameMode mode);
    /// A mode not in the game yet.
    void OpenChallenge();
    /// The challenge button: the challenge menu over the home screen's place.
    void OpenChallengeMenu();
    /// The back operation: the quit dialog.
    void OnBack();

    /// GetCurrentLevel(Normal) + 1, at most 200.
    static int NextNormalLevel();

private:
    void StartLevel(const LevelData& catalogLevel, bool fromPlayButton);
};

}  // namespace kegloop
