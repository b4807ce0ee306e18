// A small level scene for the level objects: a physics world, a selected level map that
// counts knocks and deaths, the sound manager and camera shake, a main camera, and a
// record of every effect asked for. Bodies and ropes are built in code.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/CameraShake.h"
#include "game/effects/PlayEffect.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"
#include "game/objects/Rope.h"

namespace kegloop::testing {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

inline constexpr int kSwipeLayer = 8;

struct EffectSeen {
    EffectType type;
    Vec3 pos;
};

/// How one end of a test rope is held.
enum class End { World, Body, Ball, Free };

struct TestRope {
    Rope* rope = nullptr;
    std::vector<Node*> segments;
    Node* top = nullptr;      // the body at the top (End::Body)
    Node* ball = nullptr;     // the ball at the bottom (End::Ball)
};

class ObjectScene {
public:
    engine::Scene scene;
    LevelMap* map = nullptr;
    CameraShake* shake = nullptr;
    SoundManager* sound = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<EffectSeen> effects;

    ObjectScene() {
        scene.MakeCurrent();
        engine::Random::Seed(7);
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        engine::Prefs::OpenMainInMemory();
        engine::Audio::SetMixer(nullptr);
        engine::Physics2D::ResetLayerCollisionMatrix();
        scene.System<engine::PhysicsWorld2D>();

        Node* levels = scene.CreateNode("Levels");
        levels->AddComponent<LevelGenerator>();
        map = scene.CreateNode("Map")->AddComponent<LevelMap>();
        map->requirePin = 1000;   // nothing ends the attempt unless a test asks
        map->totalBall = 1000;
        LevelGenerator::Instance->selectedLevelMap = map;

        Node* rig = scene.CreateNode("Rig");
        shake = rig->AddComponent<CameraShake>();
        Node* cam = scene.CreateNode("Main Camera", rig);
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;

        sound = scene.CreateNode("Sound")->AddComponent<SoundManager>();
        SetEffectObserver(&Record, this);
    }
    ~ObjectScene() { SetEffectObserver(nullptr, nullptr); }

    static void Record(EffectType type, Vec3 pos, void* self) {
        static_cast<ObjectScene*>(self)->effects.push_back({type, pos});
    }
    int EffectCount(EffectType type) const {
        int n = 0;
        for (auto& e : effects) n += e.type == type;
        return n;
    }

    /// One frame of 1/60 s with the input events given (applied before the frame).
    void Frame(std::initializer_list<engine::InputEvent> events = {}) {
        engine::Input::BeginFrame();
        for (const auto& e : events) engine::Input::Apply(e);
        scene.Frame(1.0 / 60.0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    /// A clip the headless mixer can name.
    static engine::AudioClipRef Clip(const std::string& name) {
        auto clip = engine::AudioClip::FromSamples(name, std::vector<int16_t>(441, 0), 44100, 1);
        engine::AudioClips::Put(clip);
        return engine::AudioClipRef(clip);
    }
    static int Played(const std::string& name) {
        auto* mixer = engine::Audio::Headless();
        return mixer ? mixer->CountPlayed(name) : 0;
    }

    /// A dynamic body with a box collider; `gravity` 0 keeps it where it is put.
    Node* Box(const std::string& name, Vec2 pos, Vec2 size, const std::string& tag = "Untagged", float mass = 1,
              float gravity = 1, Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        n->SetTag(tag);
        n->SetLocalPosition(Vec3(pos, 0));
        auto* rb = n->AddComponent<engine::RigidBody2D>();
        rb->SetMass(mass);
        rb->SetGravityScale(gravity);
        n->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return n;
    }
    Node* Ball(const std::string& name, Vec2 pos, float gravity = 1, Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        n->SetTag("Ball");
        n->SetLocalPosition(Vec3(pos, 0));
        auto* rb = n->AddComponent<engine::RigidBody2D>();
        rb->SetMass(1);
        rb->SetGravityScale(gravity);
        n->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
        return n;
    }

    /// A vertical rope of `count` segments hanging from `anchor` (segment 0 at the top),
    /// each 0.3 long, built the way levels lay ropes out.
    TestRope MakeRope(const std::string& name, Vec2 anchor, int count, End top, End bottom, Node* parent = nullptr) {
        TestRope r;
        Node* root = scene.CreateNode(name, parent);
        if (top == End::Body) {
            r.top = Box(name + " hook", anchor + Vec2{0, 0.15f}, {0.3f, 0.3f}, "Untagged", 1, 0);
            r.top->GetComponent<engine::RigidBody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        }
        const float len = 0.3f;
        for (int i = 0; i < count; ++i) {
            Vec2 p = anchor - Vec2{0, len * (float(i) + 0.5f)};
            Node* s = Box(name + " segment " + std::to_string(i), p, {0.1f, len}, "Rope", 0.05f, 1, root);
            s->SetLayer(kSwipeLayer);
            auto* h = s->AddComponent<engine::HingeJoint2D>();
            h->SetAnchor({0, len / 2});
            if (i > 0) h->SetConnectedBody(r.segments.back()->GetComponent<engine::RigidBody2D>());
            else if (top == End::Body) h->SetConnectedBody(r.top->GetComponent<engine::RigidBody2D>());
            r.segments.push_back(s);
        }
        Node* last = r.segments.back();
        Vec2 end = anchor - Vec2{0, len * float(count)};
        if (bottom == End::Ball) {
            r.ball = Ball(name + " ball", end - Vec2{0, 0.5f});
            auto* h = last->AddComponent<engine::HingeJoint2D>();
            h->SetAnchor({0, -len / 2});
            h->SetConnectedBody(r.ball->GetComponent<engine::RigidBody2D>());
            auto* dj = last->AddComponent<engine::DistanceJoint2D>();
            dj->SetConnectedBody(r.ball->GetComponent<engine::RigidBody2D>());
            dj->SetMaxDistanceOnly(true);
        } else if (bottom == End::World) {
            last->AddComponent<engine::HingeJoint2D>()->SetAnchor({0, -len / 2});
        }
        r.rope = root->AddComponent<Rope>();
        return r;
    }

    static bool Active(const TestRope& r, int i) { return r.segments[size_t(i)]->activeSelf(); }
};

/// A collision as physics delivers it, for rules that hinge on exact energies.
inline engine::Collision2D Hit(Node* other, Vec2 relativeVelocity, Vec2 point) {
    engine::Collision2D c;
    c.collider = other->GetComponent<engine::Collider2D>();
    c.rigidbody = other->GetComponent<engine::RigidBody2D>();
    c.relativeVelocity = relativeVelocity;
    c.contactCount = 1;
    c.contacts[0].point = point;
    return c;
}

}  // namespace kegloop::testing
