/*
 * Fills one chapter's page of Normal levels and starts the level the player picks. SetUp takes the
 * catalog data and a ChapterButton, which recounts its stars; UpdateChapterInfo then turns the
 * chapter number into level numbers and sets up the level buttons from the saved progress. Paging
 * repeats SetUp with the neighbouring ChapterButton, so the same buttons are reused and their
 * levels change under them. The manager's OnSelected hides the menu and hands the level to
 * GameController and AppShell. LevelProgress stands apart and shows the count of finished levels
 * when it is enabled.
 */
#include "ui/LevelButtonManager.h"

#include <cmath>

#include "app/framework/AppShell.h"
#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/levels/DataLoader.h"
#include "game/levels/GameController.h"
#include "game/types/GameMode.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "ui/HomeController.h"
#include "ui/MenuBits.h"
#include "ui/MenuController.h"

namespace kegloop {

using engine::Log;
using namespace menubits;

namespace {
PrefInfo1* Prefs1() { return PrefInfo1::Instance; }
}  // namespace

// ---- LevelButton ----------------------------------------------------------------------------

void LevelButton::Fields(engine::FieldVisitor& v) {
    // isUnlocked, isCurrentLevel and current are not listed here: SetUp and Check work them out
    // again from the saved progress.
    ButtonAbstract::Fields(v);
    v("level", level);
    v("levelText", levelText);
    v("levelPanel", levelPanel);
    v("stars", stars);
    v("starImg", starImg);
    v("lockImg", lockImg);
    v("currentText", currentText);
    v("normalImg", normalImg);
    v("unFinishImg", unFinishImg);
    v("lockLvImg", lockLvImg);
    v("selectedImg", selectedImg);
    v("isSelected", isSelected);
}

const engine::MethodTable* LevelButton::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(ButtonAbstract::Methods())
                                                 .Add("OnSelected", &LevelButton::OnSelected)
                                                 .Add("Check", &LevelButton::Check);
    return &table;
}

// A button without children uses its own node as _transform, so it is set either way.
void LevelButton::Init(ButtonManager& m) {
    manager = &m;
    _transform = node().ChildCount() > 0 ? node().children()[0].get() : &node();
    isInit = true;
}

// currentLevel is the next level to play, not the last one won. With 13, levels up to 12 are open,
// 14 and later are locked, and 13 itself is open only if the state of its chapter is 0. The marker
// and animation are switched off first because the button may have shown the next level of another
// chapter before paging.
void LevelButton::SetUp(const Data& d, int lv, int currentLevel) {
    SetCurrentAnim(*this, false);
    Shown(currentText, false);
    if (lv == currentLevel) isUnlocked = Prefs1() && Prefs1()->GetChapterState(ChapterOfLevel(lv)) == 0;
    else if (lv > currentLevel) isUnlocked = false;
    else {
        isUnlocked = true;
        Log::Info("WEQWEQWe");
    }
    data = &d;
    level = lv;
    SetText(levelText, std::to_string(lv));
    if (isUnlocked) {
        Shown(lockImg, false);
        Shown(starImg, true);
        if (levelText) levelText->node().SetActive(true);
        // Without saved progress an open level counts as 0 stars. Only a full 3 gets normalImg;
        // with 2 stars the first two marks show and the panel keeps unFinishImg.
        int s = Prefs1() ? Prefs1()->GetStar(lv, GameMode::Normal) : 0;
        if (levelPanel) levelPanel->SetSprite(s == 3 ? normalImg : unFinishImg);
        for (size_t i = 0; i < stars.size(); ++i) Shown(stars[i], int(i) < s);
    } else {
        if (levelPanel) levelPanel->SetSprite(lockLvImg);
        Shown(starImg, false);
        if (levelText) levelText->node().SetActive(false);
        Shown(lockImg, true);
    }
    // Check compares level with current, so both must be set before it runs. It also comes after
    // the panel sprite is chosen, as it replaces that sprite on the next level.
    current = currentLevel;
    Check();
}

// Marks the next level on top of what SetUp drew. A next level that is still locked gets
// selectedImg on its panel but keeps its lock image, and OnSelected uses isCurrentLevel to tell it
// from the other locked ones.
void LevelButton::Check() {
    if (level != current) {
        isCurrentLevel = false;
        return;
    }
    Shown(currentText, true);
    if (levelPanel) levelPanel->SetSprite(selectedImg);
    if (SetCurrentAnim(*this, true)) {
        Log::Info("Co anim");
        isCurrentLevel = true;
    } else {
        Log::Info("Khong co anim");
        // The next level is the next level whether or not the button animates.
        isCurrentLevel = true;
    }
}

// In test mode the lock is ignored. prev is set before the base handler, so whatever that starts
// already sees where to return. A locked button opens the premium offer only when it is the next
// level; a later one just logs, and the click sounds in all cases.
void LevelButton::OnSelected() {
    AppShell* app = AppShell::Instance;
    if ((app && app->isTest) || isUnlocked) {
        if (app) app->prev = screen::menuchap;
        ButtonAbstract::OnSelected();
    } else {
        if (isCurrentLevel) {
            if (manager) manager->Hide();
            if (!app || !app->OpenPremiumOffer(ChapterOfLevel(level)))
                Log::Error("Level menu: no premium offer in the scene");
        }
        Log::Info("LevelLock!!!");
    }
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

void LevelButton::OnPurchased() {
    // The level's own chapter (levels 1-12 are chapter 1).
    PrefInfo::SetChapterUnlock(ChapterOfLevel(level), GameMode::Normal);
}

// ---- LevelButtonManager ---------------------------------------------------------------------

void LevelButtonManager::Fields(engine::FieldVisitor& v) {
    ButtonManager::Fields(v);
    v("chapterNameText", chapterNameText);
    v("nextChapterText", nextChapterText);
    v("prevChapterText", prevChapterText);
    v("starProgress", starProgress);
    v("levelProgress", levelProgress);
    v("starPerChapText", starPerChapText);
    v("levelPerChapText", levelPerChapText);
    v("bestStarImg", bestStarImg);
    v("bestLevelImg", bestLevelImg);
}

const engine::MethodTable* LevelButtonManager::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(ButtonManager::Methods())
                                                 .Add("NextChapter", &LevelButtonManager::NextChapter)
                                                 .Add("Previoushapter", &LevelButtonManager::Previoushapter)
                                                 .Add("ToHome", &LevelButtonManager::ToHome)
                                                 .Add("OnBack", &LevelButtonManager::ToHome);
    return &table;
}

// A button's place among the content's children decides its level, so their order matters; a child
// without a LevelButton is skipped and leaves no gap. isInit is set before the content check, so a
// missing content node is reported once and not tried again. The last button's next wraps to the
// first, while the first has no previous.
void LevelButtonManager::Init() {
    if (isInit) return;
    isInit = true;
    list.clear();
    if (!content) {
        Log::Error("Level menu: no content node for the level buttons");
        return;
    }
    for (auto& child : content->children()) {
        auto* b = child->GetComponent<LevelButton>();
        if (!b) {
            Log::Error("Level menu: '", child->name(), "' has no LevelButton; skipped");
            continue;
        }
        b->Init(*this);
        if (!list.empty()) {
            b->previous = list.back();
            list.back()->next = b;
        }
        list.push_back(b);
    }
    if (!list.empty()) list.back()->next = list.front();
}

void LevelButtonManager::SetUp(const Data& d) {
    if (AppShell::Instance) AppShell::Instance->current = screen::menulevel;
    Init();
    data = &d;
}

void LevelButtonManager::SetUp(const Data& d, ChapterButton& button) {
    SetUp(d);
    // UpdateChapterInfo reads currentChapterButton for the paging labels, so it is set first. The
    // stars are recounted here too, which lets Refresh pick up progress made since the menu was
    // last filled.
    currentChapterButton = &button;
    button.GetStarInChaper();
    UpdateChapterInfo(button.chapter, button.totalStar, button.totalLevel);
}

void LevelButtonManager::Refresh() {
    if (data && currentChapterButton) SetUp(*data, *currentChapterButton);
}

void LevelButtonManager::UpdateChapterInfo(int chapter, int totalStar, int totalLevel) {
    SetText(chapterNameText, "CHAPTER " + std::to_string(chapter));
    // The labels name the chapters the paging buttons go to (the chain is circular).
    auto* b = currentChapterButton.Get();
    auto* nextB = b ? dynamic_cast<ChapterButton*>(b->next.Get()) : nullptr;
    auto* prevB = b ? dynamic_cast<ChapterButton*>(b->previous.Get()) : nullptr;
    if (nextChapterText) {
        if (auto* p = nextChapterText->node().parent()) p->SetActive(nextB != nullptr);
        nextChapterText->SetText("CHAPTER " + std::to_string(nextB ? nextB->chapter : 1));
    }
    if (prevChapterText) {
        // Chapter 1 has nothing before it, so its back paging button is hidden. Forward paging
        // stays visible on the last chapter, because its next is chapter 1.
        bool has = chapter > 1 && prevB;
        if (auto* p = prevChapterText->node().parent()) p->SetActive(has);
        if (has) prevChapterText->SetText("CHAPTER " + std::to_string(prevB->chapter));
    }
    int levels = LevelsInChapter(chapter);
    int starMax = 3 * levels;
    if (starProgress) starProgress->SetFillAmount(starMax ? float(totalStar) / float(starMax) : 0);
    Shown(bestStarImg, starMax > 0 && totalStar == starMax);
    Shown(bestLevelImg, levels > 0 && totalLevel == levels);
    SetText(starPerChapText, std::to_string(totalStar) + "/" + std::to_string(starMax));
    if (levelProgress) levelProgress->SetFillAmount(levels ? float(totalLevel) / float(levels) : 0);
    SetText(levelPerChapText, std::to_string(totalLevel) + "/" + std::to_string(levels));
    // The level after the last one reached; without saved progress this is level 1.
    int next = (Prefs1() ? Prefs1()->GetCurrentLevel(GameMode::Normal) : 0) + 1;
    int total = kegloop::GetTotalLevel(GameMode::Normal);
    for (size_t i = 0; i < list.size(); ++i) {
        auto* lb = static_cast<LevelButton*>(list[i].Get());
        if (!lb || !data) continue;
        // Chapter 2 starts at 12 * 2 - 11 = 13. With 200 levels in total, chapter 17 starts at
        // 193, so its eighth button is level 200 and the other four are hidden.
        int lv = 12 * chapter - 11 + int(i);
        // The last chapter is short: its buttons past the last level are hidden.
        lb->node().SetActive(lv <= total);
        if (lv <= total) lb->SetUp(*data, lv, next);
    }
}

// Everything needed is checked before the menu is hidden, so a failure leaves the player on the
// level page. currentLevel is set before SelectMap and ActiveGame run.
void LevelButtonManager::OnSelected(ButtonAbstract& button) {
    auto& b = static_cast<LevelButton&>(button);
    AppShell* app = AppShell::Instance;
    GameController* gc = GameController::Instance;
    if (!app || !gc || !data) {
        Log::Error("Level menu: no app or level controller; level ", b.level, " cannot start");
        return;
    }
    Hide();
    if (HomeController::Instance) HomeController::Instance->HideTop();
    gc->currentLevel = b.level;
    const LevelData& level = data->Get(b.level);
    gc->SelectMap(level);
    app->ActiveGame(level);
}

// Pages without looking at locks, so a locked chapter can be viewed too. The cast gives null for a
// missing neighbour and the page then stays as it is.
void LevelButtonManager::NextChapter() {
    if (!data || !currentChapterButton) return;
    if (auto* n = dynamic_cast<ChapterButton*>(currentChapterButton->next.Get())) SetUp(*data, *n);
}

void LevelButtonManager::Previoushapter() {
    if (!data || !currentChapterButton) return;
    if (auto* p = dynamic_cast<ChapterButton*>(currentChapterButton->previous.Get())) SetUp(*data, *p);
}

// Goes one step back, to the chapter menu rather than the home screen, and also serves as the back
// operation. The screen is set to menuchap to undo the menulevel that SetUp recorded.
void LevelButtonManager::ToHome() {
    Hide();
    if (MenuController::Instance) {
        MenuController::Instance->Show();
        if (AppShell::Instance) AppShell::Instance->current = screen::menuchap;
    }
    if (previous) previous->Show();
}

// ---- LevelProgress --------------------------------------------------------------------------

void LevelProgress::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("progressBar", progressBar);
    v("progressText", progressText);
    v("useEffect", useEffect);
}

void LevelProgress::Awake() { totalLevel = kegloop::GetTotalLevel(GameMode::Normal); }

// The text rounds to the nearest whole level while the bar takes the exact fraction: 12.6 of 200
// reads "13/200".
void LevelProgress::Show(float x) {
    if (progressText) progressText->SetText(std::to_string(int(std::lround(x))) + "/" + std::to_string(totalLevel));
    if (progressBar) progressBar->SetFillAmount(x / float(totalLevel));
}

// first starts out false and turns true on the first showing, which therefore appears at once;
// later ones animate if useEffect is on. The count is capped at totalLevel so the bar can't run
// past full.
void LevelProgress::OnEnable() {
    int to = std::min(Prefs1() ? Prefs1()->GetLevelFinished(GameMode::Normal) : 0, totalLevel);
    if (!useEffect || !first) {
        first = true;
        Show(float(to));
        return;
    }
    StartCoroutine(Run(to));
}

// With 200 levels the limit is 66: a count of 50 runs down from 200, a count of 100 climbs from 0.
// Climbing to 100, x goes 0, 5, 9.75 and so on, and the loop ends once x reaches 99.5; the last
// Show then sets the exact count.
engine::Routine LevelProgress::Run(int to) {
    bool down = to < totalLevel / 3;
    Show(down ? float(totalLevel) : float(to));
    co_await engine::Wait::Seconds(0.15f);
    float x = down ? float(totalLevel) : 0.f;
    // The bar closes in by a twentieth of the gap a frame. Rising, the whole part would
    // never reach the count (the gap only shrinks), so it stops once it rounds to it.
    while (std::lround(x) != to) {
        Show(x);
        x += (float(to) - x) * 0.05f;
        co_await engine::Wait::NextFrame();
    }
    Show(float(to));
}

}  // namespace kegloop
