#include "audio/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace kegloop {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("sound", sound);
    v("sfx", sfx);
    v("pinKnockSFXs", pinKnockSFXs);
    v("sliceSFXs", sliceSFXs);
    v("readySliceSFXs", readySliceSFXs);
    v("fireWorkSFX", fireWorkSFX);
    v("winGameSFX", winGameSFX);
}

void SoundManager::Awake() {
    Instance = this;
    if (!sfx) {
        auto* own = node().GetComponent<engine::AudioSource>();
        sfx = own ? own : node().AddComponent<engine::AudioSource>();
    }
}

void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SoundManager::PlaySFX(const engine::AudioClipRef& clip, float volume) {
    if (sfx && clip.Get()) sfx->PlayOneShot(clip, volume);
}

void SoundManager::PlayFireWork() { PlaySFX(fireWorkSFX, 1); }
void SoundManager::WinGame() { PlaySFX(winGameSFX, 1); }

}  // namespace kegloop
