/*
 * Answers scene buttons by swapping one whole screen node for another. The buttons call the
 * handlers by name, and each working handler hands the home node and its destination to Swap. No
 * current screen is recorded and nothing here switches home back on, so the way back has to come
 * from elsewhere.
 */
#include "app/framework/UIController.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace kegloop {

void UIController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("home", home);
    v("playBtn", playBtn);
    v("noAdsBtn", noAdsBtn);
    v("selectChapterBtn", selectChapterBtn);
    v("selectChapter", selectChapter);
    v("chapterBtn", chapterBtn);
    v("levelMenu", levelMenu);
    v("inGame", inGame);
    v("pauseGame", pauseGame);
    v("topUI", topUI);
    v("endGamePanel", endGamePanel);
    v("winGamePanel", winGamePanel);
    v("settingPanel", settingPanel);
    v("shopPanel", shopPanel);
}

const engine::MethodTable* UIController::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("OnClickPlayBtn", &UIController::OnClickPlayBtn)
                                                 .Add("OnClickSelectChapterBtn", &UIController::OnClickSelectChapterBtn)
                                                 .Add("OnClickShopBtn", &UIController::OnClickShopBtn)
                                                 .Add("OnClickNoAdsBtn", &UIController::OnClickNoAdsBtn);
    return &table;
}

namespace {
// Each side is checked alone, so an unset reference does not stop the other from switching. Off
// comes before on: if both name the same node, it ends up active.
void Swap(engine::Ref<engine::Node>& off, engine::Ref<engine::Node>& on) {
    if (off) off->SetActive(false);
    if (on) on->SetActive(true);
}
}  // namespace

void UIController::OnClickPlayBtn() { Swap(home, inGame); }
void UIController::OnClickSelectChapterBtn() { Swap(home, selectChapter); }
void UIController::OnClickShopBtn() { Swap(home, shopPanel); }

}  // namespace kegloop
