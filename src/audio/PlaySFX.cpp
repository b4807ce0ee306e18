/*
 * Plays sounds through the shared SoundManager and turns every call into a harmless no-op or an
 * empty list while there is none.
 */
#include "audio/PlaySFX.h"

#include "audio/SoundManager.h"
#include "engine/core/Random.h"

namespace kegloop {

namespace {
// Lives for the whole program, so the getters below can return a reference to it.
const std::vector<engine::AudioClipRef> kNoClips;
}  // namespace

void PlaySFX(const engine::AudioClipRef& clip, float volume) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, volume);
}

void PlayRandomSFX(const std::vector<engine::AudioClipRef>& clips, float volume) {
    // An empty list has no element to index.
    if (clips.empty()) return;
    PlaySFX(clips[size_t(engine::Random::Range(0, int(clips.size())))], volume);
}

const std::vector<engine::AudioClipRef>& ReadySliceSFXs() {
    return SoundManager::Instance ? SoundManager::Instance->readySliceSFXs : kNoClips;
}
const std::vector<engine::AudioClipRef>& SliceSFXs() {
    return SoundManager::Instance ? SoundManager::Instance->sliceSFXs : kNoClips;
}

}  // namespace kegloop
