/*
 * Looks up the player's chosen skins and puts skin materials on level objects. The ids come from
 * the preferences and the materials from SpriteManager; without a SpriteManager the material is
 * null, which WearSkin accepts and leaves the object's look alone.
 */
#include "economy/Skins.h"

#include "economy/SpriteManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {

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

bool WearSkin(engine::Node& node, engine::Ref<engine::MeshRenderer>& mesh, std::shared_ptr<engine::Material> material) {
    // The renderer found is stored in the caller's reference, so later calls skip the search.
    if (!mesh) mesh = node.GetComponent<engine::MeshRenderer>();
    if (mesh) {
        // True means that a renderer exists, not that the look changed: a null material still
        // returns true.
        if (material) mesh->SetSharedMaterial(std::move(material));
        return true;
    }
    if (auto* sprite = node.GetComponent<engine::SpriteRenderer>()) {
        // A sprite takes only the material's texture, and an empty one would blank it.
        if (material && !material->texture.Empty()) sprite->sprite = material->texture;
        return true;
    }
    engine::Log::Error("'", node.Path(), "' has no MeshRenderer or SpriteRenderer to wear its skin");
    return false;
}

}  // namespace kegloop
