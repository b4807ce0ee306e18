/*
 * Plays the star sparkle at a given star and the coin sparkle where it stands, doing nothing for
 * one that is not set.
 */
#include "game/effects/ParticleController.h"

#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"

namespace kegloop {

ParticleController* ParticleController::Instance = nullptr;

void ParticleController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("coinParticle", coinParticle);
    v("starParticle", starParticle);
}

void ParticleController::Awake() { Instance = this; }
void ParticleController::OnDestroy() {
    // Left alone when another controller has registered since, so that one stays reachable.
    if (Instance == this) Instance = nullptr;
}

void ParticleController::ActiveStarParticle(const engine::Node& star) {
    if (!starParticle) return;
    // One system serves every star, so it is moved before each play.
    starParticle->node().SetPosition(star.position());
    starParticle->Play();
}

void ParticleController::ActiveCoinParticle() {
    if (coinParticle) coinParticle->Play();
}

}  // namespace kegloop
