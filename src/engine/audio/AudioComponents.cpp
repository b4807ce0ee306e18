/*
 * Hands AudioSource to the caller's registry under its own component type.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& r) { r.Add<AudioSource>(); }

}  // namespace engine
