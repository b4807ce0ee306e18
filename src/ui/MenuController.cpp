/*
 * Runs the chapter menu: a paged list of chapter buttons, the totals over all Normal levels, and
 * the way on to a chapter's level page. MenuController::SetUp gives the catalog data to
 * ChapterButtonManager, which sets up the buttons from the saved chapter states and then shows
 * either a page of chapters or the level menu directly. Picking an open chapter passes its button
 * to LevelButtonManager, which reads the chapter, stars and neighbours from it. A locked chapter
 * leads to the premium offer only if it is the one the player has reached.
 */
#include "ui/MenuController.h"

#include <algorithm>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "app/framework/AppShell.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/levels/DataLoader.h"
#include "game/levels/LevelGenerator.h"
#include "game/types/GameMode.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "ui/HomeController.h"
#include "ui/LevelButtonManager.h"
#include "ui/MenuBits.h"

namespace kegloop {

using engine::Log;
using namespace menubits;

// Chapters hold 12 levels except a short last one. With 200 levels, chapter 17 has 200 - 192 = 8,
// and chapter 18 comes out at -4 and is clamped to 0. Chapters count from 1; the upper clamp would
// give 12 for chapter 0 as well.
int LevelsInChapter(int chapter) {
    int total = kegloop::GetTotalLevel(GameMode::Normal);
    return std::clamp(total - 12 * (chapter - 1), 0, 12);
}

namespace {

PrefInfo1* Prefs1() { return PrefInfo1::Instance; }
bool IsTest() { return AppShell::Instance && AppShell::Instance->isTest; }

// The premium offer: the caller sets its chapter, shows it and calls DisplayOutGame.
void OpenPremiumOffer(int chapter) {
    AppShell* app = AppShell::Instance;
    if (!app || !app->OpenPremiumOffer(chapter)) Log::Error("Chapter menu: no premium offer in the scene");
}

}  // namespace

// ---- PreviewData ----------------------------------------------------------------------------

PreviewData* PreviewData::Instance = nullptr;

void PreviewData::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("listPreview", listPreview);
}
void PreviewData::Awake() { Instance = this; }
// Clears the pointer only if it still refers to this object, so a newer instance that has already
// taken over is kept.
void PreviewData::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
// The previews repeat when there are more chapters than pictures: with 5 entries, chapter 7 takes
// index 6 % 5 = 1. The early return also keeps the modulo from dividing by zero on an empty list.
std::string PreviewData::Get(int chapter) const {
    if (listPreview.empty() || chapter < 1) return {};
    return listPreview[size_t(chapter - 1) % listPreview.size()];
}

// ---- ChapterButton --------------------------------------------------------------------------

void ChapterButton::Fields(engine::FieldVisitor& v) {
    // The lock flags and star totals are not listed here, because SetUp derives them from the
    // saved progress.
    ButtonAbstract::Fields(v);
    v("chapter", chapter);
    v("preview", preview);
    v("chapterNameText", chapterNameText);
    v("starText", starText);
    v("levelText", levelText);
    v("bgLock", bgLock);
    v("lockImg", lockImg);
    v("currentPremiumChapterImg", currentPremiumChapterImg);
    v("bestImg", bestImg);
    v("comingSoonImg", comingSoonImg);
    v("bgChapterImg", bgChapterImg);
    v("chapterImg", chapterImg);
    v("buttonUnLockNow", buttonUnLockNow);
    v("colorLock", colorLock);
    v("colorUnLock", colorUnLock);
    v("currentSprite", currentSprite);
    v("normalSprite", normalSprite);
    v("unlockSprite", unlockSprite);
}

const engine::MethodTable* ChapterButton::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(ButtonAbstract::Methods())
                                                 .Add("OnClickButtonUnLock", &ChapterButton::OnClickButtonUnLock)
                                                 .Add("Select", &ChapterButton::Select);
    return &table;
}

void ChapterButton::Init(ButtonManager& m) {
    manager = &m;
    isInit = true;
}

// Keeps the chapter the button already has. Without saved progress the state is taken as 1, which
// locks it.
void ChapterButton::SetUp(const Data& d) { SetUp(d, chapter, 0, Prefs1() ? Prefs1()->GetChapterState(chapter) : 1, false); }

// State 0 means open and any other value locked; 2 also shows the premium mark.
// displayPremiumChapter overrides the state and adds the unlock button, and isCurrentPremium then
// lets OnSelected open the offer. In test mode the button is never locked and the lock images are
// left as they are.
void ChapterButton::SetUp(const Data& d, int c, int, int chapterState, bool displayPremiumChapter) {
    if (!IsTest()) {
        if (displayPremiumChapter) {
            // bgLock is not touched on this path. ReCheckPremium has already run the other path
            // for this button with state 2, which showed it.
            isLock = true;
            if (bgChapterImg) bgChapterImg->color = colorLock;
            Shown(currentPremiumChapterImg, true);
            Shown(lockImg, true);
            isCurrentPremium = true;
            Shown(buttonUnLockNow, true);
        } else {
            isLock = chapterState != 0;
            if (bgChapterImg) bgChapterImg->color = isLock ? colorLock : colorUnLock;
            Shown(currentPremiumChapterImg, isLock && chapterState == 2);
            Shown(lockImg, isLock);
            Shown(bgLock, isLock);
            if (!isLock && chapterImg) chapterImg->SetSprite(unlockSprite);
            isCurrentPremium = false;
            Shown(buttonUnLockNow, false);
        }
    } else {
        isLock = false;
        isCurrentPremium = false;
    }
    bool current = MenuController::Instance && c == MenuController::Instance->currentChapter;
    SetCurrentAnim(*this, current);
    // The current chapter's sprite wins over the lock state, so a locked current chapter still
    // gets currentSprite. In test mode the sprite goes on following the saved state although
    // isLock is false.
    if (chapterImg) chapterImg->SetSprite(current ? currentSprite : chapterState != 0 ? normalSprite : unlockSprite);
    if (preview && PreviewData::Instance) preview->SetSprite(PreviewData::Instance->Get(c));
    data = &d;
    // GetStarInChaper counts the levels of the chapter member, so the new number must be stored
    // before the call or the totals would be those of the previous chapter.
    chapter = c;
    GetStarInChaper();
    int levels = LevelsInChapter(c);
    SetText(chapterNameText, "CHAPTER " + std::to_string(c));
    SetText(levelText, std::to_string(totalLevel) + "/" + std::to_string(levels));
    SetText(starText, std::to_string(totalStar) + "/" + std::to_string(3 * levels));
    Shown(bestImg, levels > 0 && totalLevel == levels && totalStar == 3 * levels);
    // A chapter the game has no levels for yet says so rather than opening on empty levels.
    bool missing = true;
    // Only the chapter's first level is looked up: chapter 3 asks for level 25. Without a
    // LevelGenerator, or for a chapter with no levels, missing stays true and the notice shows.
    if (LevelGenerator* gen = LevelGenerator::Instance; gen && levels > 0) {
        gen->Init();
        missing = gen->Find(LevelData(12 * c - 11, GameMode::Normal)) == nullptr;
    }
    Shown(comingSoonImg, missing);
    // The notice says it all: no lock drawn under it.
    if (missing) Shown(lockImg, false);
}

// Counts afresh from the saved stars. A level counts as finished from its first star on, so a full
// chapter has totalLevel 12 and totalStar 36. Without saved progress both stay 0.
void ChapterButton::GetStarInChaper() {
    totalStar = totalLevel = 0;
    if (!Prefs1()) return;
    for (int level = 12 * chapter - 11; level < 12 * chapter - 11 + LevelsInChapter(chapter); ++level) {
        int s = Prefs1()->GetStar(level, GameMode::Normal);
        totalStar += s;
        if (s > 0) ++totalLevel;
    }
}

// Changes only this button's look and its isLock flag; nothing is saved. The next SetUp goes by
// the saved chapter state again, so that must be changed as well for the unlock to last.
// isCurrentPremium can stay set, as OnSelected tests isLock first.
void ChapterButton::DisplayUnlock() {
    isLock = false;
    if (bgChapterImg) bgChapterImg->color = colorUnLock;
    Shown(currentPremiumChapterImg, false);
    Shown(lockImg, false);
    Shown(bgLock, false);
    Shown(buttonUnLockNow, false);
}

void ChapterButton::OnClickButtonUnLock() {
    Log::Info("Premium!!!");
    if (MenuController::Instance) MenuController::Instance->node().SetActive(false);
    OpenPremiumOffer(chapter);
}

// ---- ChapterButtonManager -------------------------------------------------------------------

void ChapterButtonManager::Fields(engine::FieldVisitor& v) {
    ButtonManager::Fields(v);
    v("centeredButton", centeredButton);
    v("pageSize", pageSize);
    v("pageText", pageText);
    v("prevPage", prevPage);
    v("nextPage", nextPage);
}

const engine::MethodTable* ChapterButtonManager::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(ButtonManager::Methods())
                                                 .Add("NextPage", &ChapterButtonManager::NextPage)
                                                 .Add("PreviousPage", &ChapterButtonManager::PreviousPage);
    return &table;
}

// Rounds up: 17 buttons at 6 to a page give (17 + 5) / 6 = 3 pages. The result is at least 1,
// which ShowPage relies on for a valid clamp range, and a pageSize of 0 or less puts all buttons
// on one page.
int ChapterButtonManager::PageCount() const {
    if (pageSize <= 0 || list.empty()) return 1;
    return (int(list.size()) + pageSize - 1) / pageSize;
}

// Pages count from 0 inside and from 1 in the label. At 6 to a page, page 1 shows indexes 6 to 11,
// that is chapters 7 to 12. A number out of range lands on the nearest page.
void ChapterButtonManager::ShowPage(int p) {
    page = std::clamp(p, 0, PageCount() - 1);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->node().SetActive(pageSize <= 0 || int(i) / pageSize == page);
    SetText(pageText, std::to_string(page + 1) + "/" + std::to_string(PageCount()));
    Shown(prevPage, page > 0);
    Shown(nextPage, page + 1 < PageCount());
}

// The position in the list is the chapter number less one, as Button and ReCheckPremium assume, so
// the order of the content's children matters. As isInit is set first, a missing content node is
// reported once only.
void ChapterButtonManager::Init() {
    if (isInit) return;
    isInit = true;
    list.clear();
    if (!content) {
        Log::Error("Chapter menu: no content node for the chapter buttons");
        return;
    }
    for (auto& child : content->children()) {
        auto* b = child->GetComponent<ChapterButton>();
        if (!b) {
            Log::Error("Chapter menu: '", child->name(), "' has no ChapterButton; skipped");
            continue;
        }
        b->Init(*this);
        list.push_back(b);
    }
    // next wraps from the last chapter to the first, while the first has no previous. The level
    // menu pages along these links, so they must cover the whole list, hidden pages included.
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->next = list[(i + 1) % list.size()];
        list[i]->previous = i > 0 ? list[i - 1] : engine::Ref<ButtonAbstract>();
    }
}

void ChapterButtonManager::SetUp(const Data& d) {
    data = &d;
    Init();
}

void ChapterButtonManager::SetUp(const Data& d, int) {
    SetUp(d);
    ReCheckPremium();
}

ChapterButton* ChapterButtonManager::Button(int chapter) const {
    if (chapter < 1 || chapter > int(list.size())) return nullptr;
    return static_cast<ChapterButton*>(list[size_t(chapter - 1)].Get());
}

// Works in two passes. The first sets up the buttons from their saved states and clears any
// earlier premium mark; the second marks the player's own chapter if its state is 2. Reversing
// them would wipe the mark.
void ChapterButtonManager::ReCheckPremium() {
    Log::Info("SETESTSETSET");
    if (!data || !Prefs1()) return;
    int cur = Prefs1()->GetCurrentLevel(GameMode::Normal);
    for (size_t i = 0; i < list.size(); ++i) {
        int c = int(i) + 1;
        if (auto* b = Button(c)) b->SetUp(*data, c, 0, Prefs1()->GetChapterState(c), false);
    }
    // cur is the last level reached, so this is the chapter of the level after it: 11 gives
    // chapter 1, 12 gives chapter 2. Past the last chapter Button returns null and nothing is
    // marked.
    int p = cur / 12 + 1;
    if (Prefs1()->GetChapterState(p) == 2)
        if (auto* b = Button(p)) b->SetUp(*data, p, 0, 2, true);
}

// With toMenu the chapter list is passed over and the level menu of the player's chapter opens
// directly. Otherwise the list opens on the page with that chapter: chapter 8 at 6 to a page is 7
// / 6 = page 1.
void ChapterButtonManager::Show(bool toMenu) {
    if (!toMenu) {
        // The page of the player's chapter.
        int cur = Prefs1() ? Prefs1()->GetCurrentLevel(GameMode::Normal) : 0;
        ShowPage(pageSize > 0 ? (std::min(cur / 12 + 1, int(list.size())) - 1) / pageSize : 0);
        Active();
        return;
    }
    if (MenuController::Instance) MenuController::Instance->Hide();
    int cur = Prefs1() ? Prefs1()->GetCurrentLevel(GameMode::Normal) : 0;
    // Once the last chapter is complete the division points one past the end, so it is held to the
    // last button. An empty list gives 0, for which Button returns null.
    int chapter = std::min(cur / 12 + 1, int(list.size()));
    auto* levels = dynamic_cast<LevelButtonManager*>(next.Get());
    ChapterButton* b = Button(chapter);
    if (!levels || !b || !data) {
        Log::Error("Chapter menu: no level menu or chapter button for chapter ", chapter);
        Active();
        return;
    }
    // The level menu is filled before it is activated, so it doesn't appear with the levels of
    // another chapter.
    levels->SetUp(*data, *b);
    levels->Active();
}

// The level menu is looked up before anything is hidden, so a failure leaves the chapter list on
// screen. A locked chapter that is not the current premium one only logs.
void ChapterButtonManager::OnSelected(ButtonAbstract& button) {
    auto& b = static_cast<ChapterButton&>(button);
    if (IsTest() || !b.isLock) {
        auto* levels = dynamic_cast<LevelButtonManager*>(next.Get());
        if (!levels || !data) {
            Log::Error("Chapter menu: no level menu to open");
            return;
        }
        Deactive();
        if (MenuController::Instance) MenuController::Instance->Hide();
        levels->SetUp(*data, b);
        levels->Active();
        return;
    }
    if (b.isCurrentPremium) {
        Log::Info("Premium!!!");
        if (MenuController::Instance) MenuController::Instance->node().SetActive(false);
        OpenPremiumOffer(b.chapter);
        if (AppShell::Instance) AppShell::Instance->placePremium = "menu";
    } else {
        Log::Info("Lock!!!");
    }
}

// ---- MenuController -------------------------------------------------------------------------

MenuController* MenuController::Instance = nullptr;

void MenuController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("currentChapter", currentChapter);
    v("buttonManager", buttonManager);
    v("listChapter", listChapter);
    v("listChapterButton", listChapterButton);
    v("starText", starText);
    v("levelText", levelText);
    v("bestStarObj", bestStarObj);
    v("bestLevelObj", bestLevelObj);
    v("starImg", starImg);
    v("levelImg", levelImg);
}

const engine::MethodTable* MenuController::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("ToHome", &MenuController::ToHome).Add("OnBack", &MenuController::ToHome);
    return &table;
}

void MenuController::Awake() { Instance = this; }
void MenuController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MenuController::SetUp(bool toMenu) {
    // Must come before m->Show: with toMenu that call sets up the level menu, which records
    // menulevel as the current screen, and this line would overwrite it if it ran later.
    if (AppShell::Instance) AppShell::Instance->current = screen::menuchap;
    ChapterButtonManager* m = buttonManager.Get();
    if (!m) {
        Log::Error("Chapter menu: no chapter list (buttonManager)");
        return;
    }
    if (m->previous) m->previous->Hide();
    // The manager and its buttons keep a pointer to this data, so it has to stay in place as long
    // as the menus are used.
    const Data& normal = DataLoader::Shared()[size_t(GameMode::Normal)];
    m->SetUp(normal, 0);
    if (listChapter) listChapter->SetActive(true);
    m->Show(toMenu);
    int total = kegloop::GetTotalLevel(GameMode::Normal);
    int finished = Prefs1() ? Prefs1()->GetLevelFinished(GameMode::Normal) : 0;
    int stars = 0;
    // Sums the stars of the whole game, at most 3 a level: 200 levels make the label end in
    // "/600". Without saved progress the sum stays 0.
    if (Prefs1())
        for (int n = 1; n <= total; ++n) stars += Prefs1()->GetStar(n, GameMode::Normal);
    SetText(starText, std::to_string(stars) + "/" + std::to_string(3 * total));
    SetText(levelText, std::to_string(finished) + "/" + std::to_string(total));
    Shown(bestStarObj, stars == 3 * total);
    Shown(bestLevelObj, finished == total);
    if (levelImg) levelImg->SetFillAmount(float(finished) / float(total));
    if (starImg) starImg->SetFillAmount(float(stars) / float(3 * total));
}

void MenuController::Show() { node().SetActive(true); }

void MenuController::Hide() {
    if (node().activeSelf()) node().SetActive(false);
}

void MenuController::ToHome() {
    Hide();
    if (HomeController::Instance) HomeController::Instance->Show();
    if (AppShell::Instance) AppShell::Instance->current = screen::home;
}

// version must be a plain whole number. Text such as "12a", an empty string, a negative number or
// one above 1000000000 becomes 0; that cap also keeps the cast to int from overflowing. A code is
// recorded only if it is newer than the running app and GetRemindUpdate is still false for it.
void MenuController::CheckForUpdate(const std::string& version) {
    char* end = nullptr;
    long code = std::strtol(version.c_str(), &end, 10);
    if (version.empty() || *end != '\0' || code > 1000000000L || code < 0) code = 0;
    if (!PrefInfo::GetRemindUpdate(int(code)) && AppShell::Instance &&
        AppShell::Instance->VersionCode() < int(code))
        PrefInfo::SetRemindUpdate(int(code));
}

}  // namespace kegloop
