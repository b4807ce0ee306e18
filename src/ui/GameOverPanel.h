// The game-over panel: the level on a ribbon, a word that the attempt failed (content), a
// replay button and a skip to the next level for a rewarded video. Enter, Space and F5
// replay too.
#pragma once

#include "app/framework/Panel.h"
#include "game/levels/LevelScreens.h"

namespace engine {
class Image;
class Label;
}

namespace kegloop {

class GameOverPanel : public Panel, public IResultPanel {
    ENGINE_COMPONENT(GameOverPanel)
public:
    static GameOverPanel* Instance;
    engine::Ref<engine::Node> replayButton;
    engine::Ref<engine::Node> skipButton;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Image> bg;
    bool acceptInput = true;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    engine::Node& PanelNode() override { return node(); }
    void Active() override;
    /// The backdrop of the panel's card follows the level's background.
    void Init() override;
    void Deactive() override;
    void Close() override {}
    void OnBack() override { OnClickReplayButton(); }
    void OnClickReplayButton();
    /// Asks for a rewarded video; the level is skipped only when it pays out.
    void OnClickSkipButton();
    void OnRewardedSkip();

private:
    float shownAt_ = 0;
};

}  // namespace kegloop
