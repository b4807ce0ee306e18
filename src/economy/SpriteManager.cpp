/*
 * Hands out one shared material per skin id, copied from the catalogue lists on first request.
 * BallMaterial and PinMaterial both go through Pick, each with its own list and cache.
 */
#include "economy/SpriteManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace kegloop {

SpriteManager* SpriteManager::Instance = nullptr;

void SpriteManager::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("skinPreviews", skinPreviews);
    v("ballPreviews", ballPreviews);
    v("pinPreviews", pinPreviews);
    v("ballMaterials", ballMaterials);
    v("pinMaterial", pinMaterial);
}

void SpriteManager::Awake() { Instance = this; }

void SpriteManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<engine::Material> SpriteManager::Pick(const std::vector<engine::Material>& list,
                                                      std::vector<std::shared_ptr<engine::Material>>& shared, int id,
                                                      const char* what) {
    if (id < 0 || id >= int(list.size())) {
        engine::Log::Error("SpriteManager: no ", what, " skin ", id, " (there are ", list.size(), "); the object keeps its look");
        return nullptr;
    }
    // A cache of another size no longer matches the list and is emptied. Materials already handed
    // out live on with their holders.
    if (shared.size() != list.size()) shared.assign(list.size(), nullptr);
    auto& m = shared[size_t(id)];
    // The copy is made once per id, so later edits to the list entry do not reach it.
    if (!m) m = std::make_shared<engine::Material>(list[size_t(id)]);
    return m;
}

std::shared_ptr<engine::Material> SpriteManager::BallMaterial(int id) { return Pick(ballMaterials, ballShared_, id, "ball"); }
std::shared_ptr<engine::Material> SpriteManager::PinMaterial(int id) { return Pick(pinMaterial, pinShared_, id, "pin"); }

}  // namespace kegloop
