/*
 * Popping hides the node, shows an impact where it was, slices the rope if one is set and plays
 * the clip. Start fetches the body from the node, replacing a reference set earlier, and warns
 * about a missing rope, which Explode tolerates.
 */
#include "game/objects/Balloon.h"

#include "audio/PlaySFX.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody2D.h"
#include "game/effects/PlayEffect.h"
#include "game/objects/Rope.h"

namespace kegloop {

void Balloon::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("rope", rope);
    v("rb", rb);
    v("clip", clip);
}

const engine::MethodTable* Balloon::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods()).Add("Explode", &Balloon::Explode);
    return &table;
}

void Balloon::Start() {
    rb = GetComponent<engine::RigidBody2D>();
    if (!rope) engine::Log::Warning("Balloon: '", node().Path(), "' holds no rope (set \"rope\"); popping it frees nothing");
}

void Balloon::Explode() {
    node().SetActive(false);
    PlayEffect(EffectType::Impact, node().position());
    if (rope) rope->Slice();
    PlaySFX(clip, 1);
}

}  // namespace kegloop
