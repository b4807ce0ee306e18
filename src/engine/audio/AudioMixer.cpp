/*
 * Owns the mixer in use and an epoch that tells its voices from those of a replaced one. First
 * access builds a headless mixer.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/HeadlessMixer.h"

namespace engine {

namespace {
// Starts at 1 so that a source's initial epoch of 0 matches no mixer.
uint32_t gEpoch = 1;
std::unique_ptr<AudioMixer>& current() {
    static std::unique_ptr<AudioMixer> m = std::make_unique<HeadlessMixer>();
    return m;
}
}  // namespace

AudioMixer& Audio::Mixer() { return *current(); }

void Audio::SetMixer(std::unique_ptr<AudioMixer> mixer) {
    current().reset();  // the old device closes before the new one opens
    current() = mixer ? std::move(mixer) : std::make_unique<HeadlessMixer>();
    ++gEpoch;
}

uint32_t Audio::Epoch() { return gEpoch; }

HeadlessMixer* Audio::Headless() {
    return current()->Headless() ? static_cast<HeadlessMixer*>(current().get()) : nullptr;
}

}  // namespace engine
