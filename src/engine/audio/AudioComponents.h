// Registers the audio components with the content loader's registry.
#pragma once

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
