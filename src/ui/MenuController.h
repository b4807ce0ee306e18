// The chapter menu: the Normal chapters (12 levels each; the last one holds 193-200) with
// their stars, locks and premium marks, and the totals of the mode. Choosing an open
// chapter opens its level menu (LevelButtonManager); the offered premium chapter opens the
// premium offer. The app controller opens it with PrepareMenu; `toMenu` lands straight in
// the level menu of the player's chapter.
#pragma once

#include <string>
#include <vector>

#include "app/framework/ButtonAbstract.h"
#include "app/framework/ButtonManager.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/levels/ICleanable.h"
#include "game/levels/OnBack.h"

namespace engine {
class Label;
class Image;
}  // namespace engine

namespace kegloop {

class LevelButtonManager;

/// Normal levels in chapter `chapter`: 12, fewer for the last (193-200), 0 past the end.
int LevelsInChapter(int chapter);
/// The chapter of Normal level `level`: (level - 1) / 12 + 1.
inline int ChapterOfLevel(int level) { return (level - 1) / 12 + 1; }

/// The chapters' preview pictures, entry chapter - 1.
class PreviewData : public engine::Component {
    ENGINE_COMPONENT(PreviewData)
public:
    static PreviewData* Instance;
    std::vector<std::string> listPreview;
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    /// The preview of `chapter`; the list repeats when it is shorter.
    std::string Get(int chapter) const;
};

class ChapterButton : public ButtonAbstract {
    ENGINE_COMPONENT(ChapterButton)
public:
    int chapter = 1;
    int totalStar = 0, totalLevel = 0;
    engine::Ref<engine::Image> preview;
    engine::Ref<engine::Label> chapterNameText, starText, levelText;
    engine::Ref<engine::Node> bgLock, lockImg, currentPremiumChapterImg, bestImg;
    engine::Ref<engine::Node> comingSoonImg;  // its levels are not in the game yet
    engine::Ref<engine::Image> bgChapterImg, chapterImg;
    engine::Ref<engine::Node> buttonUnLockNow;
    engine::Color colorLock{0.62f, 0.6f, 0.7f, 1}, colorUnLock = engine::Color::White();
    std::string currentSprite, normalSprite, unlockSprite;
    bool isLock = false, isCurrentPremium = false;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void Init(ButtonManager& manager) override;
    void SetUp(const Data& data) override;
    void SetUp(const Data& data, int chapter, int totalFinishedLevel, int chapterState, bool displayPremiumChapter);
    void Refresh() override {}
    void Clean() override {}
    void GetStarInChaper();
    void DisplayUnlock();
    void OnClickButtonUnLock();
    void Select() { OnSelected(); }
};

class ChapterButtonManager : public ButtonManager {
    ENGINE_COMPONENT(ChapterButtonManager)
public:
    engine::Ref<ButtonAbstract> centeredButton;
    // The list shows `pageSize` chapters at a time (0: all); the page buttons turn it.
    int pageSize = 0;
    int page = 0;
    engine::Ref<engine::Label> pageText;
    engine::Ref<engine::Node> prevPage, nextPage;

    void Fields(engine::FieldVisitor& v) override;
    void Init() override;
    void SetUp(const Data& data) override;
    void SetUp(const Data& data, int difficulty);
    void Refresh() override { ReCheckPremium(); }
    void Clean() override {}
    void ReCheckPremium();
    void Show(bool toMenu);
    void OnSelected(ButtonAbstract& button) override;
    ChapterButton* Button(int chapter) const;
    int PageCount() const;
    void ShowPage(int page);
    void NextPage() { ShowPage(page + 1); }
    void PreviousPage() { ShowPage(page - 1); }
    const engine::MethodTable* Methods() const override;
};

class MenuController : public engine::Component, public ICleanable, public OnBack {
    ENGINE_COMPONENT(MenuController)
public:
    static MenuController* Instance;

    int currentChapter = 0;
    engine::Ref<ChapterButtonManager> buttonManager;
    engine::Ref<engine::Node> listChapter, listChapterButton;
    engine::Ref<engine::Label> starText, levelText;
    engine::Ref<engine::Node> bestStarObj, bestLevelObj;
    engine::Ref<engine::Image> starImg, levelImg;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;

    void SetUp(bool toMenu);
    void Show();
    void Active() { Show(); }
    void Hide();
    void Deactive() { Hide(); }
    void Clean() override {}
    void ToHome();
    void OnBack() { ToHome(); }
    /// Records the update reminder for a published version code newer than ours.
    void CheckForUpdate(const std::string& version);
};

}  // namespace kegloop
