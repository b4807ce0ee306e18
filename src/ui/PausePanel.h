// The pause panel over a frozen level: the level's name, resume, home, and the music and
// effects switches (each a pair of nodes, one shown). Everything on it runs on real time;
// the back key is ignored while it is open. Resuming plays the closing clip (animator bool
// "CloseToGame"), whose end calls ReturnGame.
#pragma once

#include "app/framework/Panel.h"
#include "engine/anim/Animator.h"
#include "game/levels/LevelScreens.h"

namespace engine {
class Label;
}

namespace kegloop {

class PausePanel : public Panel, public IPauseScreen {
    ENGINE_COMPONENT(PausePanel)
public:
    static PausePanel* Instance;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Animator> anim;  // looked up at the first frame when not set
    engine::Ref<engine::Node> SoundOn, soundOff, sfxOn, sfxOff;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Active() override;
    void Init() override;
    void SetUp() override;
    /// Each switch shows the state of its source: a source at volume 0 is off.
    void DisplayButtonPause();
    void OnClickContinueButton();
    /// Back to the level: the clock runs again, the HUD returns, the panel closes.
    void ReturnGame();
    void MoveToHome() override;
    void Hide();
    void Deactive() override;
    void Close() override;
    void OnBack() override { MoveToHome(); }
    void OnClickSoundOn();
    void OnClickSoundOff();
    void OnClickSfxOn();
    void OnClickSfxOff();

private:
    void ShowPair(engine::Node* on, engine::Node* off, bool isOn);
    void Switched();
};

}  // namespace kegloop
