// What level objects reach outside themselves: the level map being played, the effect
// pool, one-shot sounds, the camera shake, the skin registry and the stored preferences.
// Every call is safe when the manager is missing (small test scenes, the home screen's
// toy): it does nothing, and only a missing level map is worth a line in the log.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/effects/EffectType.h"

namespace engine {
class Material;
class MeshRenderer;
class Node;
template <typename T> class Ref;
}

namespace kegloop {

class LevelMap;

/// E = 0.5 × mass × |relative velocity|², the impact strength every object compares.
inline float ImpactEnergy(float mass, engine::Vec2 relativeVelocity) {
    return 0.5f * mass * relativeVelocity.SqrLength();
}

/// The level map of the current attempt, or null.
LevelMap* SelectedLevelMap();

/// A pooled effect started at `pos`.
void PlayEffect(EffectType type, engine::Vec3 pos);
/// A pooled effect in `color` with `amount` particles.
void PlayEffect(EffectType type, engine::Vec3 pos, engine::Color color, int amount);

/// `clip` once at volume scale `volume` (through the sound manager's effects switch).
void PlaySFX(const engine::AudioClipRef& clip, float volume);
/// One clip of `clips`, drawn uniformly; nothing for an empty list.
void PlayRandomSFX(const std::vector<engine::AudioClipRef>& clips, float volume);
/// The sound manager's clip lists of the swipe (empty without one).
const std::vector<engine::AudioClipRef>& ReadySliceSFXs();
const std::vector<engine::AudioClipRef>& SliceSFXs();

/// Shakes the camera rig: `power` world units for `time` seconds.
void ShakeCamera(float power, float time);

/// The player's skins and the registry's materials for them (null when out of range).
int CurrentPinSkin();
int CurrentBallSkin();
std::shared_ptr<engine::Material> PinSkinMaterial(int id);
std::shared_ptr<engine::Material> BallSkinMaterial(int id);
/// Puts `material` on the object's mesh renderer (found into `mesh` when unset), or its
/// texture on a sprite renderer; false (logged) when the object has neither.
bool WearSkin(engine::Node& node, engine::Ref<engine::MeshRenderer>& mesh, std::shared_ptr<engine::Material> material);

/// Sees every effect request before the pool does (headless checks and tests); null: none.
using EffectObserver = void (*)(EffectType type, engine::Vec3 pos, void* user);
void SetEffectObserver(EffectObserver observer, void* user);

}  // namespace kegloop
