/*
 * Tells the player that a mode has run out of levels and offers ways on. SetUp remembers the mode,
 * writes the number of finished levels into the message and opens the panel. Each button handler
 * then closes it and leads elsewhere through AppShell or HomeController: home, the next level, a
 * random one or Normal play.
 */
#include "ui/NotiComingSoon.h"

#include <algorithm>

#include "app/framework/AppShell.h"
#include "app/framework/TextFormat.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "game/levels/GameController.h"
#include "game/levels/LevelGenerator.h"
#include "services/FireBaseManager.h"
#include "ui/HomeController.h"

namespace kegloop {

void NotiComingSoon::Fields(engine::FieldVisitor& v) {
    PanelInterface::Fields(v);
    v("okText", okText);
    v("messageText", messageText);
    v("button", button);
    v("moreGamesText", moreGamesText);
    v("messageFormat", messageFormat);
}

const engine::MethodTable* NotiComingSoon::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("OnClickMain", &NotiComingSoon::OnClickMain)
                                                 .Add("OnClickOK", &NotiComingSoon::OnClickOK)
                                                 .Add("OnClickOkButton", &NotiComingSoon::OnClickOkButton)
                                                 .Add("ClickWaiting", &NotiComingSoon::ClickWaiting)
                                                 .Add("PlayNormalMode", &NotiComingSoon::PlayNormalMode);
    return &table;
}

void NotiComingSoon::OnEnable() {
    if (AppShell::Instance) AppShell::Instance->current = screen::endchapter;
}

int NotiComingSoon::FinishedLevels(GameMode mode) {
    int total = kegloop::GetTotalLevel(mode);
    // Levels come chapter by chapter: until a mode has all of its levels, the player has
    // finished the ones that exist.
    if (LevelGenerator* gen = LevelGenerator::Instance) {
        gen->Init();
        size_t m = size_t(mode);
        // A mode without a list, or with an empty one, keeps its full total, as the minimum would
        // otherwise be 0. With a total of 200 and 60 maps the result is 60.
        if (m < gen->levelMaps.size() && !gen->levelMaps[m].empty())
            total = std::min(total, int(gen->levelMaps[m].size()));
    }
    return total;
}

void NotiComingSoon::SetUp(GameMode m) {
    mode = m;
    // Normal mode alone gets the other button text and, in OnClickMain, the path that logs an
    // event before closing.
    waiting_ = m == GameMode::Normal;
    if (waiting_ && okText) okText->SetText(moreGamesText);
    if (messageText) messageText->SetText(FormatText(messageFormat, {std::to_string(FinishedLevels(m))}));
    Active();
}

void NotiComingSoon::OnClickMain() {
    // Past the last level there is nothing to go on to: the notice closes and goes home.
    if (waiting_) ClickWaiting();
    else Deactive();
}

void NotiComingSoon::ClickWaiting() {
    FireBaseManager::LogEvent("Click_Waiting_EndGame");
    Deactive();
}

// Closing by this route goes to the home screen.
void NotiComingSoon::ClosePanel() {
    node().SetActive(false);
    if (AppShell::Instance) AppShell::Instance->OnClickButtonHome();
}

void NotiComingSoon::OnClickOK() {
    // Hides the node directly, since ClosePanel would go home instead of on to the next level.
    node().SetActive(false);
    if (AppShell::Instance) AppShell::Instance->NextLevel();
}

// Also skips ClosePanel, to play a random level rather than go home.
void NotiComingSoon::OnClickOkButton() {
    node().SetActive(false);
    if (AppShell::Instance) AppShell::Instance->PlayRandom();
}

void NotiComingSoon::PlayNormalMode() {
    node().SetActive(false);
    FireBaseManager::LogEvent("Click_PlayNormalMode");
    if (HomeController::Instance) HomeController::Instance->OnClickPlayNowBtn();
}

}  // namespace kegloop
