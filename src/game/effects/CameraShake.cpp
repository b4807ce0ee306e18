/*
 * Shakes the main camera's node and then eases it back to rest. Start finds the node and records
 * its local position; Shake sets power and time, and Update does the moving. Without a camera
 * Update does nothing.
 */
#include "game/effects/CameraShake.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace kegloop {

CameraShake* CameraShake::Instance = nullptr;

void CameraShake::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("shakeTimer", shakeTimer);
    v("shakePower", shakePower);
}

void CameraShake::Awake() { Instance = this; }

void CameraShake::Start() {
    Instance = this;
    if (engine::Camera* c = engine::Camera::main()) cam = &c->node();
    if (!cam) {
        engine::Log::Warning("CameraShake: no camera in the scene; shakes move nothing");
        return;
    }
    defaultPos = cam->localPosition();
}

void CameraShake::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraShake::Shake(float power, float time) {
    shakePower = lastPower = power;
    shakeTimer = lastTime = time;
}

// The shake draws from its own generator: a look must not change what the shared one
// gives the physics (the knocks' pushes), or a level would play differently with it.
engine::Vec3 CameraShake::InsideUnitSphere() {
    auto next = [this] {
        // A xorshift step turns a nonzero state into another nonzero one, so the nonzero seed
        // keeps the sequence going; a zero state would stay zero for good.
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        return engine::Random::FloatFromBits(rng_ >> 8, -1.0f, 1.0f);
    };
    for (;;) {
        // Points are drawn in the cube and rejected outside the sphere. About 52% are accepted (π
        // / 6), so roughly two tries on average.
        engine::Vec3 p{next(), next(), next()};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

void CameraShake::Update() {
    if (!cam) return;
    // Zero counts as running, so a Shake with time 0 still moves the camera for one frame.
    if (shakeTimer >= 0) {
        engine::Vec3 d = InsideUnitSphere() * shakePower;
        engine::Vec3 p = cam->position();
        // The offset adds to the current position, not to the resting one, so steps accumulate; z
        // is kept.
        cam->SetPosition({p.x + d.x, p.y + d.y, p.z});
        shakeTimer -= engine::Time::deltaTime();
    }
    if (shakeTimer < 0) {
        engine::Vec3 local = cam->localPosition();
        if (local.x != 0) cam->SetLocalPosition(local + (defaultPos - local) * 0.5f);
    }
}

void ShakeCamera(float power, float time) {
    if (CameraShake::Instance) CameraShake::Instance->Shake(power, time);
}

}  // namespace kegloop
