#include "game/effects/EffectAbstract.h"

#include "engine/core/Node.h"

namespace kegloop {

const engine::MethodTable* EffectAbstract::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("Deactive", &EffectAbstract::Deactive);
    return &table;
}

bool EffectAbstract::IsActive() const { return node().activeInHierarchy(); }

void EffectAbstract::Active(engine::Vec3 pos) {
    node().SetPosition(pos);
    node().SetActive(true);
}

void EffectAbstract::Active(engine::Vec3 pos, float) { Active(pos); }
// Forms an effect does not take are ignored (each effect overrides those it plays).
void EffectAbstract::Active(engine::Vec3, engine::Color, const engine::ArtRef&, bool) {}
void EffectAbstract::Active(engine::Vec3, engine::Color, int) {}
void EffectAbstract::Active(engine::Vec3, const std::shared_ptr<const engine::Mesh>&) {}

void EffectAbstract::Deactive() { node().SetActive(false); }

void EffectAbstract::PlaceUnderManager(engine::Vec3 pos) {
    // Pooled instances live under the pool's node, so its local space is the pool's.
    if (node().parent()) node().SetLocalPosition(pos);
    else node().SetPosition(pos);
}

}  // namespace kegloop
