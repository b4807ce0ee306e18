/*
 * Opens the pause panel over a level, shows and saves the two sound switches, and leads back to
 * the level or home. Active fills the panel before showing it and hides the HUD. Continue sets the
 * closing clip going, whose end calls ReturnGame; without an animator or its parameter, ReturnGame
 * runs directly. ReturnGame, MoveToHome and Hide each restore the time scale themselves and then
 * call Deactive, which clears the pausing flag, resumes the sound and hides the node.
 */
#include "ui/PausePanel.h"

#include "app/framework/AppShell.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelMap.h"
#include "game/levels/SliceController.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {

using engine::Log;

PausePanel* PausePanel::Instance = nullptr;

void PausePanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("levelText", levelText);
    v("anim", anim);
    v("SoundOn", SoundOn);
    v("soundOff", soundOff);
    v("sfxOn", sfxOn);
    v("sfxOff", sfxOff);
}

// Handlers are found by these strings, ReturnGame among them for the closing clip, so renaming one
// here also means changing the content that calls it.
const engine::MethodTable* PausePanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Panel::Methods())
                                                 .Add("OnClickContinueButton", &PausePanel::OnClickContinueButton)
                                                 .Add("ReturnGame", &PausePanel::ReturnGame)
                                                 .Add("MoveToHome", &PausePanel::MoveToHome)
                                                 .Add("Hide", &PausePanel::Hide)
                                                 .Add("OnClickSoundOn", &PausePanel::OnClickSoundOn)
                                                 .Add("OnClickSoundOff", &PausePanel::OnClickSoundOff)
                                                 .Add("OnClickSfxOn", &PausePanel::OnClickSfxOn)
                                                 .Add("OnClickSfxOff", &PausePanel::OnClickSfxOff);
    return &table;
}

// Registers the panel twice: as itself for code that knows PausePanel, and as IPauseScreen for
// code that knows only the interface.
void PausePanel::Awake() {
    Instance = this;
    IPauseScreen::Instance = this;
}
void PausePanel::Start() {
    if (!anim) anim = GetComponent<engine::Animator>();
}
// Each pointer is cleared only if it still refers to this panel, so a late destroy does not
// unregister a newer one.
void PausePanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IPauseScreen::Instance == this) IPauseScreen::Instance = nullptr;
}

void PausePanel::Active() {
    if (AppShell::Instance) AppShell::Instance->current = screen::pause;
    Init();
    node().SetActive(true);
    if (GameUI::Instance) GameUI::Instance->Deactive();
}

void PausePanel::Init() {
    // A panel that cannot fill its texts still opens: the game stays pausable.
    SetUp();
}

void PausePanel::SetUp() {
    // Blocks the back key while the panel is open; ReturnGame and MoveToHome allow it again.
    if (AppShell::Instance) AppShell::Instance->canBack = false;
    DisplayButtonPause();
    GameController* gc = GameController::Instance;
    if (levelText) levelText->SetText("LEVEL " + std::to_string(gc ? gc->currentLevel : 0));
    else Log::Error("PausePanel: no levelText");
    // The cross-promotion card of the pause panel comes with cross-promotion.
}

// Shows one node of the pair and hides the other; a node that is not set is skipped.
void PausePanel::ShowPair(engine::Node* on, engine::Node* off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

// Reads the live source volumes, not the saved settings. With no sound manager or no source, the
// switch shows as on.
void PausePanel::DisplayButtonPause() {
    SoundManager* s = SoundManager::Instance;
    // A source switched on may stand at any level (a named sound lowers it): only 0 is off.
    bool music = s && s->sound ? s->sound->volume != 0 : true;
    bool effects = s && s->sfx ? s->sfx->volume != 0 : true;
    ShowPair(SoundOn.Get(), soundOff.Get(), music);
    ShowPair(sfxOn.Get(), sfxOff.Get(), effects);
}

void PausePanel::Switched() {
    if (SoundManager::Instance) SoundManager::Instance->UpdatePitch();
}

// The handler is named after the node that is pressed, not the result: pressing the "on" node
// turns the music off, so it shows the "off" node and saves 0. The three handlers below follow the
// same pattern.
void PausePanel::OnClickSoundOn() {
    ShowPair(SoundOn.Get(), soundOff.Get(), false);
    if (PrefInfo1::Instance) PrefInfo1::Instance->SaveSound(0);
    Switched();
}
void PausePanel::OnClickSoundOff() {
    ShowPair(SoundOn.Get(), soundOff.Get(), true);
    if (PrefInfo1::Instance) PrefInfo1::Instance->SaveSound(1);
    Switched();
}
void PausePanel::OnClickSfxOn() {
    ShowPair(sfxOn.Get(), sfxOff.Get(), false);
    if (PrefInfo1::Instance) PrefInfo1::Instance->SaveSfx(0);
    Switched();
}
void PausePanel::OnClickSfxOff() {
    ShowPair(sfxOn.Get(), sfxOff.Get(), true);
    if (PrefInfo1::Instance) PrefInfo1::Instance->SaveSfx(1);
    Switched();
}

void PausePanel::OnClickContinueButton() {
    if (SoundManager* s = SoundManager::Instance) {
        // The check for 0 keeps music that was switched off silent; without it, Continue would
        // turn it back on at half volume.
        if (s->sound && s->sound->volume != 0) s->sound->SetVolume(0.5f);  // the in-level music level
        s->ButtonSfx();
    }
    if (!anim) anim = GetComponent<engine::Animator>();
    if (anim && anim->HasParameter("CloseToGame")) anim->SetBool("CloseToGame", true);
    else ReturnGame();  // no closing clip: straight back
}

void PausePanel::ReturnGame() {
    // A second call would set the screen to game and show the HUD again after the player may have
    // moved on.
    if (!node().activeSelf()) return;  // the clip's end and a back press may both come
    AppShell* app = AppShell::Instance;
    if (app) {
        app->canBack = true;
        app->current = screen::game;
    }
    engine::Time::SetTimeScale(1);
    if (GameUI::Instance) GameUI::Instance->Show();
    Deactive();
}

// Takes the level down before going home: the slice input is switched off, running coroutines are
// stopped, the game is reset and the map is hidden. The time scale is restored before the home
// screen takes over, which would otherwise inherit the pause. OnBack comes here too.
void PausePanel::MoveToHome() {
    if (AppShell::Instance) AppShell::Instance->canBack = true;
    if (GameController* gc = GameController::Instance) {
        if (gc->sliceController) gc->sliceController->Deactive();
        gc->StopCorou();
        gc->ResetGame();
        if (gc->levelMap) gc->levelMap->HideLevel();
    }
    engine::Time::SetTimeScale(1);
    Deactive();
    if (AppShell::Instance) AppShell::Instance->OnClickButtonHome();
}

void PausePanel::Hide() {
    engine::Time::SetTimeScale(1);
    Deactive();
}

// Hides the panel at once, with no clip, and does not touch the time scale; a new caller has to
// restore that itself.
void PausePanel::Deactive() {
    if (AppShell::Instance) AppShell::Instance->isPausing = false;
    if (SoundManager::Instance) SoundManager::Instance->ContinueSound();
    node().SetActive(false);
}

// Only lets time run again; the node stays shown and the pausing flag is unchanged.
void PausePanel::Close() {
    Log::Info("Close");
    engine::Time::SetTimeScale(1);
}

}  // namespace kegloop
