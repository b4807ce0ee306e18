// The quit dialog, opened by the back key on the home screen: stay (closes with its
// animation) or quit the game.
#pragma once

#include "app/framework/Panel.h"

namespace engine {
class Label;
}

namespace kegloop {

class Exit : public Panel {
    ENGINE_COMPONENT(Exit)
public:
    static Exit* Instance;  // set by Init
    engine::Ref<engine::Label> text;

    const engine::MethodTable* Methods() const override;
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void Init() override;
    /// Opens the dialog (the screen in front becomes `quit`).
    void SetUp() override;
    /// Plays the closing clip ("Close"); without an animator the dialog closes at once.
    void Deactive() override;
    /// End of the closing clip.
    void OnClose();
    void Quit();
};

}  // namespace kegloop
