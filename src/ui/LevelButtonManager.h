// The level menu of one chapter: twelve level buttons (stars, locks, the next level
// marked), the chapter's stars and levels, and paging through the chapters. An open level
// starts with `prev` = menuchap, so leaving it comes back here; the next level of a locked
// premium chapter opens the premium offer.
#pragma once

#include <vector>
#include <string>

#include "app/framework/ButtonAbstract.h"
#include "app/framework/ButtonManager.h"
#include "engine/core/Component.h"
#include "game/levels/OnBack.h"

namespace engine {
class Label;
class Image;
}  // namespace engine

namespace kegloop {

class ChapterButton;

class LevelButton : public ButtonAbstract {
    ENGINE_COMPONENT(LevelButton)
public:
    int level = 1;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Image> levelPanel;
    std::vector<engine::Ref<engine::Node>> stars;  // three star marks
    engine::Ref<engine::Node> starImg, lockImg, currentText;
    std::string normalImg, unFinishImg, lockLvImg, selectedImg;
    bool isUnlocked = false, isCurrentLevel = false, isSelected = false;
    int current = -1;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void Init(ButtonManager& manager) override;
    void SetUp(const Data& data) override { this->data = &data; }
    void SetUp(const Data& data, int level, int currentLevel);
    void Refresh() override {}
    void Clean() override {}
    void OnSelected() override;
    void Check();
    void OnPurchased();
    void OnCancelled() {}
};

class LevelButtonManager : public ButtonManager, public OnBack {
    ENGINE_COMPONENT(LevelButtonManager)
public:
    engine::Ref<ChapterButton> currentChapterButton;
    engine::Ref<engine::Label> chapterNameText, nextChapterText, prevChapterText;
    engine::Ref<engine::Image> starProgress, levelProgress;
    engine::Ref<engine::Label> starPerChapText, levelPerChapText;
    engine::Ref<engine::Node> bestStarImg, bestLevelImg;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void Init() override;
    void SetUp(const Data& data) override;
    void SetUp(const Data& data, ChapterButton& button);
    void Refresh() override;
    void Clean() override {}
    void UpdateChapterInfo(int chapter, int totalStar, int totalLevel);
    void OnSelected(ButtonAbstract& button) override;
    void NextChapter();
    void Previoushapter();
    void ToHome();
    void OnBack() { ToHome(); }
};

/// The bar of finished Normal levels: runs down from full for a player with few, up from
/// empty for the others; the first showing in a run is at once.
class LevelProgress : public engine::Component {
    ENGINE_COMPONENT(LevelProgress)
public:
    int totalLevel = 200;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Label> progressText;
    bool first = false;
    bool useEffect = true;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

private:
    void Show(float x);
    engine::Routine Run(int to);
};

}  // namespace kegloop
