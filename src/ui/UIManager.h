// The coin label and the two sound switches of a screen: writes the coin balance at the
// first frame and on UpdateCoin; each switch stores its value and applies it at once.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Label;
}

namespace kegloop {

class UIManager : public engine::Component {
    ENGINE_COMPONENT(UIManager)
public:
    engine::Ref<engine::Node> shopPanel;
    engine::Ref<engine::Label> coinText;
    engine::Ref<engine::Node> SoundOn, soundOff;  // music switch
    engine::Ref<engine::Node> sfxOn, sfxOff;      // effects switch

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Start() override;
    void OnEnable() override;

    void UpdateCoin();
    void OnClickSoundOn();
    void OnClickSoundOff();
    void OnClickSfxOn();
    void OnClickSfxOff();

private:
    void Switch(engine::Ref<engine::Node>& hide, engine::Ref<engine::Node>& show);
};

}  // namespace kegloop
