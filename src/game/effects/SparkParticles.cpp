/*
 * Plays the sparks, then reads the live particles into a buffer, sets each rotation from its
 * velocity and writes them back.
 */
#include "game/effects/SparkParticles.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"

namespace kegloop {

void SparkParticles::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("BillboardTarget", BillboardTarget);
    v("ps", ps);
}

void SparkParticles::Awake() {
    if (!ps) ps = GetComponent<engine::ParticleSystem>();
    if (!BillboardTarget)
        if (engine::Camera* cam = engine::Camera::main()) BillboardTarget = &cam->node();
}

void SparkParticles::Play() {
    if (!ps) return;
    ps->Play();
    StartCoroutine(AlignNextFrame());
}

engine::Routine SparkParticles::AlignNextFrame() {
    // Gives the system a frame to emit in; the system may be gone afterwards, hence the second
    // test.
    co_await engine::Wait::NextFrame();
    if (!ps) co_return;
    int n = ps->GetParticles(buffer_);
    for (int i = 0; i < n; ++i) {
        engine::Vec3 v = buffer_[size_t(i)].velocity;
        // Radians to degrees: a velocity of (1, 1) gives 45 and (0, -2) gives -90.
        buffer_[size_t(i)].rotation = std::atan2(v.y, v.x) * 57.29578f;
    }
    ps->SetParticles(std::span<const engine::Particle>(buffer_.data(), size_t(n)));
}

}  // namespace kegloop
