// The game's sounds. For now: one-shots, the pin knocks, the win sounds and the music
// source whose volume a level halves.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace kegloop {

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    static SoundManager* Instance;

    engine::Ref<engine::AudioSource> sound;   // music
    engine::Ref<engine::AudioSource> sfx;     // one-shots; a source on this node when unset
    std::vector<engine::AudioClipRef> pinKnockSFXs;
    std::vector<engine::AudioClipRef> sliceSFXs;        // a swipe released
    std::vector<engine::AudioClipRef> readySliceSFXs;   // a swipe armed
    engine::AudioClipRef fireWorkSFX;
    engine::AudioClipRef winGameSFX;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void PlaySFX(const engine::AudioClipRef& clip, float volume);
    void PlayFireWork();
    void WinGame();
};

}  // namespace kegloop
