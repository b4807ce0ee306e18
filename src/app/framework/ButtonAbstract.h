// One selectable button of a ButtonManager's list (see ButtonManager.h).
#pragma once

#include "engine/core/Component.h"
#include "game/levels/ICleanable.h"
#include "game/types/LevelData.h"

namespace kegloop {

class ButtonManager;

class ButtonAbstract : public engine::Component, public ICleanable {
public:
    engine::Ref<engine::Node> _transform;  // the button's own node (found when waking)
    engine::Ref<ButtonManager> manager;    // the list the button belongs to
    engine::Ref<ButtonAbstract> next;      // neighbours in the list
    engine::Ref<ButtonAbstract> previous;
    const Data* data = nullptr;            // the level list of the button (the catalog's)
    bool isInit = false;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;

    virtual void Init(ButtonManager& manager) = 0;
    virtual void SetUp(const Data& data) = 0;
    virtual void Refresh() = 0;
    /// The button sound.
    virtual void Sfx();
    void Clean() override = 0;
    /// Logs "<node name> True|False" (whether `manager` is missing), then tells the manager.
    virtual void OnSelected();
};

}  // namespace kegloop
