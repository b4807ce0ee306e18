// A list of selectable buttons (chapters, levels, modes) and one button of such a list.
//
// The manager drives its buttons: Init() builds them under `content`, SetUp(data) fills
// them, Refresh() redraws them, Clean() clears them. A button reports a tap through
// ButtonAbstract::OnSelected(), which logs and calls manager->OnSelected(button).
// Derived lists: the chapter and level menus and the home screen's modes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/levels/ICleanable.h"
#include "game/types/LevelData.h"

namespace kegloop {

class ButtonAbstract;

class ButtonManager : public engine::Component, public ICleanable {
public:
    engine::Ref<engine::Node> content;      // the parent of the buttons
    engine::Ref<engine::Node> _transform;   // the manager's own node (found when waking)
    engine::Ref<ButtonManager> next;        // neighbouring lists (a list can hand over)
    engine::Ref<ButtonManager> previous;
    const Data* data = nullptr;             // the level list the buttons stand for (the catalog's)
    std::vector<engine::Ref<ButtonAbstract>> list;  // the buttons in order
    bool isInit = false;                    // the buttons have been built

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    void Clean() override = 0;
    virtual void Init() = 0;
    virtual void SetUp(const Data& data) = 0;
    virtual void Refresh() = 0;
    virtual void OnSelected(ButtonAbstract& button) = 0;
    virtual void Active();    ///< activates the manager's node
    virtual void Deactive();  ///< deactivates it

    void Show() { Active(); }
    void Hide() { Deactive(); }
};

}  // namespace kegloop
