// The notice after the last level of a mode: how many levels the player has finished, and
// a button that goes home (Normal: "more games", which closes the notice). Its texts are
// content: `messageFormat` takes the number of levels as {0}.
#pragma once

#include <string>

#include "app/framework/PanelInterface.h"
#include "game/types/GameMode.h"

namespace engine {
class Label;
}

namespace kegloop {

class NotiComingSoon : public PanelInterface {
    ENGINE_COMPONENT(NotiComingSoon)
public:
    engine::Ref<engine::Label> okText;
    engine::Ref<engine::Label> messageText;
    engine::Ref<engine::Node> button;  // the main button
    std::string moreGamesText = "MORE GAMES";
    std::string messageFormat =
        "You've just finished {0} levels!\n<size=44>Thank you for playing this game </size>\n"
        "<size=36>(We will update more level everyweek.Stay tuned)</size>";
    GameMode mode = GameMode::Normal;  // the mode of the last set-up

    using PanelInterface::SetUp;
    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void OnEnable() override;

    void SetUp(GameMode mode);
    /// The main button: ClickWaiting for Normal (set by SetUp), else the notice closes.
    void OnClickMain();
    void OnClickOK();
    void OnClickOkButton();
    void ClickWaiting();
    void PlayNormalMode();
    void ClosePanel() override;

    /// The number the notice names for `mode`: its level count, or the levels the game has so
    /// far when fewer have been made.
    static int FinishedLevels(GameMode mode);

private:
    bool waiting_ = false;  // the main button's listener is ClickWaiting
};

}  // namespace kegloop
