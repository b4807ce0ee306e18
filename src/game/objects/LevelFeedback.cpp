/*
 * Gives level objects plain functions for effects, sounds, camera shake and skins, and forwards
 * them to the singletons that do the work. Each singleton's Instance is tested first, so where one
 * is absent a call does nothing, returns null or an empty list, or, for the current skins, reads
 * the preference store.
 */
#include "game/objects/LevelFeedback.h"

#include "audio/SoundManager.h"
#include "economy/SpriteManager.h"
#include "engine/core/Random.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/CameraShake.h"
#include "game/effects/EffectAbstract.h"
#include "game/effects/EffectManager.h"
#include "game/levels/GameController.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {

namespace {

// One slot only: SetEffectObserver replaces the function and its user pointer together, and a null
// function switches reporting off. The pointer is handed back as it came and is not owned here.
EffectObserver gObserver = nullptr;
void* gObserverUser = nullptr;
// Lets the clip accessors return a reference that stays valid when there is no SoundManager.
const std::vector<engine::AudioClipRef> kNoClips;

EffectAbstract* IdleEffect(EffectType type) {
    return EffectManager::Instance ? EffectManager::Instance->GetEffect(type) : nullptr;
}

}  // namespace

LevelMap* SelectedLevelMap() {
    // The level controller's generator; without a controller (the home screen's toy, small
    // scenes) the generator that woke last.
    LevelGenerator* generator = GameController::Instance ? GameController::Instance->levelHolder.Get() : nullptr;
    // Also reached when a controller exists but its levelHolder is unset.
    if (!generator) generator = LevelGenerator::Instance;
    return generator ? generator->selectedLevelMap.Get() : nullptr;
}

void SetEffectObserver(EffectObserver observer, void* user) {
    gObserver = observer;
    gObserverUser = user;
}

void PlayEffect(EffectType type, engine::Vec3 pos) {
    // The observer is told before the effect is looked up, so it hears of requests even when no
    // effect can be shown.
    if (gObserver) gObserver(type, pos, gObserverUser);
    if (EffectAbstract* e = IdleEffect(type)) e->Active(pos);
}

void PlayEffect(EffectType type, engine::Vec3 pos, engine::Color color, int amount) {
    if (gObserver) gObserver(type, pos, gObserverUser);
    if (EffectAbstract* e = IdleEffect(type)) e->Active(pos, color, amount);
}

void PlaySFX(const engine::AudioClipRef& clip, float volume) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, volume);
}

void PlayRandomSFX(const std::vector<engine::AudioClipRef>& clips, float volume) {
    // An empty list has no index to draw, so it is silently skipped.
    if (clips.empty()) return;
    PlaySFX(clips[size_t(engine::Random::Range(0, int(clips.size())))], volume);
}

const std::vector<engine::AudioClipRef>& ReadySliceSFXs() {
    return SoundManager::Instance ? SoundManager::Instance->readySliceSFXs : kNoClips;
}
const std::vector<engine::AudioClipRef>& SliceSFXs() {
    return SoundManager::Instance ? SoundManager::Instance->sliceSFXs : kNoClips;
}

void ShakeCamera(float power, float time) {
    if (CameraShake::Instance) CameraShake::Instance->Shake(power, time);
}

// Every accessor of the preference singleton reads the store, so the store stands in for
// a missing instance (the home screen's toy, small scenes).
int CurrentPinSkin() { return PrefInfo1::Instance ? PrefInfo1::Instance->GetCurrentPin() : PrefInfo::Get(PrefKey::CurrentPin); }
int CurrentBallSkin() {
    return PrefInfo1::Instance ? PrefInfo1::Instance->GetCurrentBall() : PrefInfo::Get(PrefKey::CurrentBall);
}

std::shared_ptr<engine::Material> PinSkinMaterial(int id) {
    return SpriteManager::Instance ? SpriteManager::Instance->PinMaterial(id) : nullptr;
}
std::shared_ptr<engine::Material> BallSkinMaterial(int id) {
    return SpriteManager::Instance ? SpriteManager::Instance->BallMaterial(id) : nullptr;
}

// Dresses a node in a material, preferring a mesh over a sprite. The result says whether there was
// a renderer to dress, not whether its look changed: a null material still returns true. A mesh
// found here is stored in the caller's reference, which spares later calls the search.
bool WearSkin(engine::Node& node, engine::Ref<engine::MeshRenderer>& mesh, std::shared_ptr<engine::Material> material) {
    if (!mesh) mesh = node.GetComponent<engine::MeshRenderer>();
    if (mesh) {
        // A null material, as the skin lookups return without a SpriteManager, leaves the current
        // look in place.
        if (material) mesh->SetSharedMaterial(std::move(material));
        return true;
    }
    if (auto* sprite = node.GetComponent<engine::SpriteRenderer>()) {
        // A sprite takes just the material's texture; without one it keeps its own picture.
        if (material && !material->texture.Empty()) sprite->sprite = material->texture;
        return true;
    }
    engine::Log::Error("'", node.Path(), "' has no MeshRenderer or SpriteRenderer to wear its skin");
    return false;
}

}  // namespace kegloop
