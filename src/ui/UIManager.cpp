/*
 * Handles taps on a screen's music and effects switches and redraws its coin balance. Each click
 * handler swaps the visible node of its pair, stores 0 or 1 through PrefInfo1 and then calls
 * SoundManager to apply it, so the save has to come before that call. Start and OnEnable both go
 * through UpdateCoin, which reads the balance afresh. Fields that are not set are passed over, so
 * a screen may use just some of them.
 */
#include "ui/UIManager.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {

void UIManager::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("shopPanel", shopPanel);
    v("coinText", coinText);
    v("SoundOn", SoundOn);
    v("soundOff", soundOff);
    v("sfxOn", sfxOn);
    v("sfxOff", sfxOff);
}

const engine::MethodTable* UIManager::Methods() const {
    // Built once, on the first call, on top of the base class's table; the pointer handed out
    // stays valid for the rest of the run.
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("UpdateCoin", &UIManager::UpdateCoin)
                                                 .Add("OnClickSoundOn", &UIManager::OnClickSoundOn)
                                                 .Add("OnClickSoundOff", &UIManager::OnClickSoundOff)
                                                 .Add("OnClickSfxOn", &UIManager::OnClickSfxOn)
                                                 .Add("OnClickSfxOff", &UIManager::OnClickSfxOff);
    return &table;
}

void UIManager::Start() { UpdateCoin(); }
// A bar shown again shows the balance as it is now (coins change while it is hidden).
void UIManager::OnEnable() { UpdateCoin(); }

void UIManager::UpdateCoin() {
    if (coinText) coinText->SetText(std::to_string(PrefInfo::GetCoin()));
}

// Each side is checked by itself, so a pair with one node missing still switches the other.
void UIManager::Switch(engine::Ref<engine::Node>& hide, engine::Ref<engine::Node>& show) {
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
}

void UIManager::OnClickSoundOn() {
    // SoundOn is the node shown while music is on, so a tap on it means off: it gives way to
    // soundOff and 0 is stored.
    Switch(SoundOn, soundOff);
    if (PrefInfo1::Instance) PrefInfo1::Instance->SaveSound(0);
    if (SoundManager::Instance) SoundManager::Instance->UpdatePitch();
}

void UIManager::OnClickSoundOff() {
    Switch(soundOff, SoundOn);
    if (PrefInfo1::Instance) PrefInfo1::Instance->SaveSound(1);
    if (SoundManager::Instance) SoundManager::Instance->UpdatePitch();
}

void UIManager::OnClickSfxOn() {
    Switch(sfxOn, sfxOff);
    if (PrefInfo1::Instance) PrefInfo1::Instance->SaveSfx(0);
    if (SoundManager::Instance) SoundManager::Instance->UpdatePitch();
}

void UIManager::OnClickSfxOff() {
    Switch(sfxOff, sfxOn);
    if (PrefInfo1::Instance) PrefInfo1::Instance->SaveSfx(1);
    if (SoundManager::Instance) SoundManager::Instance->UpdatePitch();
}

}  // namespace kegloop
