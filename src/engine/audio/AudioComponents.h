// Registers the audio components with the content loader's registry.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
