// The win panel: a congratulation word on a ribbon, the level title, the stars of the win
// filling in one after another, and the next-level and replay buttons. The next button
// comes in shortly after the panel; only the buttons act on a tap (a tap that misses
// replay must not skip the level), Enter or Space also goes on and F5 replays. The stars
// are stored as it opens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/levels/LevelScreens.h"
#include "game/types/LevelData.h"

namespace engine {
class Image;
class Label;
}

namespace kegloop {

class StarImgWinGame;

class WinGamePanel : public engine::Component, public IResultPanel {
    ENGINE_COMPONENT(WinGamePanel)
public:
    static WinGamePanel* Instance;

    engine::Ref<engine::Image> bg;               // shows the level's background
    engine::Ref<engine::Node> nextLevelButton;
    engine::Ref<engine::Node> completedUI;       // the group with the stars
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Label> congratText;
    engine::Ref<engine::Label> nextText;
    std::vector<engine::Ref<StarImgWinGame>> stars;  // in order; the first starts the row
    std::vector<std::string> congrats = {"GOOD JOB", "NICE", "AWESOME", "CONGRATULATION", "COMPLETED", "YOU ROCK",
                                         "PERFECT"};
    int earnedCoin = 0;
    bool acceptInput = true;  // off for headless checks that drive the panel
    float tapGuard = 0.3f;    // real seconds before a key on the panel counts (no double press)

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    engine::Node& PanelNode() override { return node(); }
    void Active() override;
    void Init();
    void SetUp();
    void Deactive();
    void OnNextLevelButton();
    void OnClickReplayButton();
    /// Shows the stars group and starts the row of stars.
    void ActiveAnim();
    /// The last star has come in (coins for new stars come with the coin flight).
    void DisplayCoin(int earn);

    /// The title for a level: "LEVEL n", under the mode's title outside Normal.
    static std::string LevelTitle(const LevelData& level);

private:
    engine::Routine ShowNextButton(float seconds);
    float shownAt_ = 0;
};

}  // namespace kegloop
