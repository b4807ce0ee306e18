// A small scene for the effects: a camera on a rig, a physics world, and an effect pool
// whose templates are built in code (one per type, each with the effect class the game
// relies on) or left out where a test asks.
#pragma once

#include <vector>

#include "app/GameComponents.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/CameraShake.h"
#include "game/effects/EffectManager.h"
#include "game/effects/ExplodeFX.h"
#include "game/effects/Explosion.h"
#include "game/effects/ImpactEffect.h"
#include "game/effects/ImpactPinEffect.h"
#include "game/effects/RopeCutEffect.h"

namespace kegloop::testing {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

class EffectScene {
public:
    engine::Scene scene;
    engine::Camera* camera = nullptr;
    Node* rig = nullptr;
    CameraShake* shake = nullptr;
    Node* templates = nullptr;

    explicit EffectScene(Vec2 screen = {540, 960}) {
        scene.MakeCurrent();
        engine::Random::Seed(11);
        engine::Input::Reset();
        engine::Input::SetScreenSize(screen);
        engine::Prefs::OpenMainInMemory();
        engine::Physics2D::ResetLayerCollisionMatrix();
        NameGameLayers();
        scene.System<engine::PhysicsWorld2D>();
        rig = scene.CreateNode("Camera Rig");
        shake = rig->AddComponent<CameraShake>();
        Node* cam = scene.CreateNode("Main Camera", rig);
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 8;
        templates = scene.CreateNode("Templates");
        templates->SetActive(false);
    }

    void Frames(int n) { scene.RunFrames(n); }

    /// A particle template: one burst of `count` particles that live `life` seconds.
    template <typename Effect> Node* ParticleTemplate(const char* name, int count = 8, float life = 0.3f) {
        Node* n = scene.CreateNode(name, templates);
        auto* ps = n->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->duration = 0.1f;
        ps->rateOverTime = 0;
        ps->bursts = {engine::ParticleBurst{.time = 0, .count = count}};
        ps->startLifetime = {life, life};
        ps->startColor = ps->startColor2 = engine::Color::Hex(0xffe080);
        n->AddComponent<Effect>();
        return n;
    }
    Node* PlainTemplate(const char* name) {
        Node* n = scene.CreateNode(name, templates);
        n->AddComponent<RopeCutEffect>();
        return n;
    }

    /// A pool with a template for every type (Impact, Rope: node-bound; the rest: particles).
    EffectManager* Pool(bool withExplode = true) {
        Node* impact = scene.CreateNode("Impact", templates);
        impact->AddComponent<ImpactEffect>();
        Node* explode = withExplode ? ParticleTemplate<ExplodeFX>("Explode") : nullptr;
        Node* rope = PlainTemplate("Rope");
        Node* tnt = ParticleTemplate<ExplodeFX>("TNT");
        Node* impact2 = ParticleTemplate<ImpactPinEffect>("Impact2");
        Node* holder = scene.CreateNode("Effects");
        holder->SetLocalPosition({1, 2, 0});
        auto* pool = holder->AddComponent<EffectManager>();
        pool->effectPrefabs = {explode, impact, rope, tnt, impact2};
        return pool;
    }
};

}  // namespace kegloop::testing
