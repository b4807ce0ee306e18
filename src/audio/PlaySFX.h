// One-shot sounds for level objects, through the sound manager's effects switch. Safe
// without a sound manager (small test scenes, the home screen's toy): nothing plays.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace kegloop {

/// `clip` once at volume scale `volume`.
void PlaySFX(const engine::AudioClipRef& clip, float volume);
/// One clip of `clips`, drawn uniformly; nothing for an empty list.
void PlayRandomSFX(const std::vector<engine::AudioClipRef>& clips, float volume);
/// The sound manager's clip lists of the swipe (empty without one).
const std::vector<engine::AudioClipRef>& ReadySliceSFXs();
const std::vector<engine::AudioClipRef>& SliceSFXs();

}  // namespace kegloop
