/*
 * Plays a burst of fire and decides from a short downward ray whether its scorch may stay. The
 * coloured overload runs the plain one first and then replaces the black start colour that one
 * sets.
 */
#include "game/effects/ExplodeFX.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"

namespace kegloop {

void ExplodeFX::Fields(engine::FieldVisitor& v) {
    EffectAbstract::Fields(v);
    v("ps", ps);
    v("blackPS", blackPS);
}

void ExplodeFX::Awake() {
    if (!ps) ps = GetComponent<engine::ParticleSystem>();
}

// With a system set, busy follows the particles and not the node, because Active turns the node on
// and nothing here turns it off.
bool ExplodeFX::IsActive() const { return ps ? !ps->isStopped() : node().activeInHierarchy(); }

void ExplodeFX::Active(engine::Vec3 pos) {
    node().SetActive(true);
    node().SetPosition(pos);
    if (!ps) ps = GetComponent<engine::ParticleSystem>();
    if (ps) {
        ps->SetStartColor(engine::Color::Black());
        ps->Play();
    }
    engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({pos.x, pos.y}, {0, -1}, 1.0f, engine::Physics2D::kAllLayers);
    // No hit leaves the scorch alone. A "Straight" node at distance 0.03 keeps it too, while the
    // same node at 0.2 stops it.
    if (!hit || !blackPS) return;
    bool onStraight = hit.node() && hit.node()->name().find("Straight") != std::string::npos && hit.distance < 0.05f;
    if (!onStraight) blackPS->Stop();
}

void ExplodeFX::Active(engine::Vec3 pos, engine::Color color, bool) {
    Active(pos);
    if (ps) ps->SetStartColor(color);
}

}  // namespace kegloop
