// Switches between whole screen nodes, wired in the scene: each handler hides the home node
// and shows the screen its button leads to. For scenes that lay screens out as plain
// nodes; the app controller's transitions are the ones the game's own flow uses.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class UIController : public engine::Component {
    ENGINE_COMPONENT(UIController)
public:
    engine::Ref<engine::Node> home, playBtn, noAdsBtn, selectChapterBtn, selectChapter, chapterBtn, levelMenu, inGame,
        pauseGame, topUI, endGamePanel, winGamePanel, settingPanel, shopPanel;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void OnClickPlayBtn();            ///< home off, the game screen on
    void OnClickSelectChapterBtn();   ///< home off, the chapter menu on
    void OnClickShopBtn();            ///< home off, the shop on
    void OnClickNoAdsBtn() {}         ///< nothing
};

}  // namespace kegloop
