/*
 * Fills the end-of-chapter notice whenever it is enabled and starts the next level when it is
 * left. OnEnable clears started_ and runs Display, which reads chap, so chap has to be set before
 * the node is enabled. The start button and ClosePanel both end in StartNext, where started_ lets
 * only the first call reach HomeController. OnClose hides the node without starting a level.
 */
#include "ui/NotiNextChapter.h"

#include "app/framework/AppShell.h"
#include "app/framework/TextFormat.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "game/effects/EffectController.h"
#include "game/levels/GameController.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "ui/HomeController.h"

namespace kegloop {

void NotiNextChapter::Fields(engine::FieldVisitor& v) {
    PanelInterface::Fields(v);
    v("currentChapterTxt", currentChapterTxt);
    v("nextChapterTxt", nextChapterTxt);
    v("starText", starText);
    v("donateBtn", donateBtn);
    v("chap", chap);
    v("currentChapterFormat", currentChapterFormat);
    v("nextChapterFormat", nextChapterFormat);
    v("starFormat", starFormat);
}

const engine::MethodTable* NotiNextChapter::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("OnClickStartNowBtn", &NotiNextChapter::OnClickStartNowBtn)
                                                 .Add("OnClose", &NotiNextChapter::OnClose);
    return &table;
}

void NotiNextChapter::OnEnable() {
    // The same notice can be shown again, and a flag left over from the last showing would make
    // StartNext return at once.
    started_ = false;
    Display();
    if (AppShell::Instance) AppShell::Instance->current = screen::endchapter;
}

void NotiNextChapter::Display() {
    if (PrefInfo1::Instance) PrefInfo1::Instance->SetChapterState(chap);
    AppShell* app = AppShell::Instance;
    if (app) app->current = screen::endchapter;
    int level = GameController::Instance ? GameController::Instance->currentLevel : 1;
    // Twelve levels make a chapter: levels 1 to 12 give 1, level 13 gives 2.
    int finished = (level - 1) / 12 + 1;
    if (currentChapterTxt) currentChapterTxt->SetText(FormatText(currentChapterFormat, {std::to_string(finished)}));
    if (nextChapterTxt) nextChapterTxt->SetText(FormatText(nextChapterFormat, {std::to_string(finished + 1)}));
    // chap is the chapter that opens, so the stars are those of the one before it: the default 2
    // asks for chapter 1.
    int stars = app ? app->GetStarInChaper(chap - 1) : 0;
    if (starText) starText->SetText(FormatText(starFormat, {std::to_string(stars)}));
    // The button shows in a half-open range of finished chapters: from DonateChapter on, but no
    // longer at ChapterPremiumStart2 itself.
    if (donateBtn)
        donateBtn->SetActive(finished >= PrefInfo::Get(PrefKey::DonateChapter) &&
                             finished < PrefInfo::Get(PrefKey::ChapterPremiumStart2));
}

void NotiNextChapter::OnClickStartNowBtn() {
    if (EffectController::Instance) EffectController::Instance->ClearFireWorkEndChapter();
    Deactive();
    StartNext();
}

void NotiNextChapter::ClosePanel() {
    node().SetActive(false);
    StartNext();
}

void NotiNextChapter::StartNext() {
    // "Start now" plays its closing clip, whose end comes here again: one start per notice.
    if (started_) return;
    started_ = true;
    if (HomeController::Instance) HomeController::Instance->ActiveLevel();
}

void NotiNextChapter::OnClose() { node().SetActive(false); }

}  // namespace kegloop
