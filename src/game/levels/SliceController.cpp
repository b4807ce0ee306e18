#include "game/levels/SliceController.h"

#include <cmath>
#include <span>

#include "audio/PlaySFX.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/objects/Balloon.h"
#include "game/objects/Rope.h"
#include "game/types/LevelPlane.h"

namespace kegloop {

using engine::Vec2;
using engine::Vec3;

SliceController* SliceController::Instance = nullptr;

void SliceController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("pointer", pointer);
    v("lr", lr);
    v("ani", ani);
    v("mask", mask);
    v("timer", timer);
    v("canSlice", canSlice);
    v("callback", callback);
}

const engine::MethodTable* SliceController::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Active", &SliceController::Active)
                                                 .Add("Deactive", &SliceController::Deactive)
                                                 .Add("OnSlice", &SliceController::OnSlice);
    return &table;
}

void SliceController::Start() {
    Instance = this;
    cam = engine::Camera::main();
    if (!pointer) engine::Log::Error("SliceController: no blade marker (\"pointer\"); a swipe can never arm, so nothing is cut");
    if (mask == 0) engine::Log::Error("SliceController: the cut mask is empty; set \"mask\" to the rope and balloon layers");
    if (mask & 1) engine::Log::Warning("SliceController: the cut mask includes layer 0, so cut ropes stay cuttable");
}

void SliceController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SliceController::Active() { node().SetActive(true); }

void SliceController::Deactive() {
    if (pointer) pointer->SetActive(false);
    // An attempt that ends with the finger down must not bring its line back with the next.
    if (lr) lr->SetPositionCount(0);
    canSlice = true;
    node().SetActive(false);
}

void SliceController::RegisterSliceEvent(std::function<void()> listener) { act = std::move(listener); }

void SliceController::OnSlice() {
    engine::Log::Info("ON SLICE");
    for (const SliceCallback& c : callback)
        if (c.target) c.target->SendMessage(c.method);
    if (act) {
        auto once = std::move(act);
        act = nullptr;
        once();
    }
}

Vec3 SliceController::World(Vec2 screen) const {
    if (!cam) return Vec3(screen, 0);
    return cam->ScreenToWorldPoint({screen.x, screen.y, kScreenDepth});
}

// The frame's pointer events are taken one by one, in the order they came: a flick quicker
// than a frame (down, moves, up before the next frame) still presses, moves with the finger
// down, and releases, and arms by the same rules as a slow one. Each step while the finger
// is down is a held step; only the frame's first one counts the frame's time.
void SliceController::Update() {
    if (!canSlice) return;
    // A press that went down on a button or a panel belongs to the UI, not to the blade.
    if (scene().System<engine::UISystem>().PointerOverUI()) return;
    if (!cam) cam = engine::Camera::main();

    float dt = engine::Time::deltaTime();
    std::span<const engine::InputEvent> events = engine::Input::PointerEvents();
    for (const engine::InputEvent& e : events) {
        Vec3 at = World(e.position);
        switch (e.type) {
            case engine::InputEvent::Type::PointerDown:
                Press(at);
                Held(at, dt);
                dt = 0;
                break;
            case engine::InputEvent::Type::PointerMove:
                Held(at, dt);
                dt = 0;
                break;
            case engine::InputEvent::Type::PointerUp:
                if (pointer && pointer->activeSelf()) Release(at);
                break;
            default: break;
        }
        if (!canSlice) return;   // released: the blade flies, and a press during its flight is ignored
    }
    // A frame without events while the finger stays down is one held step.
    if (events.empty() && engine::Input::PointerHeld()) Held(World(engine::Input::PointerPosition()), dt);
}

void SliceController::Press(Vec3 at) {
    from = at;
    if (pointer) pointer->SetPosition(from);
    timer = kArmTime;
}

void SliceController::Held(Vec3 current, float dt) {
    if (timer > 0)
        timer -= dt;
    else
        Arm();
    // A fast move arms the swipe at the next step with the finger still down.
    if (timer < 10 && Vec2::Distance(from.xy(), current.xy()) > kArmDistance) timer = 0;
    if (pointer) {
        Vec2 d = (current - from).xy();
        pointer->SetRotation(d.SqrLength() > 0 ? std::atan2(d.y, d.x) * engine::kRad2Deg : 0.0f);
        if (pointer->activeSelf() && lr && lr->positionCount() >= 2) lr->SetPosition(1, current);
    }
}

void SliceController::Arm() {
    PlayRandomSFX(ReadySliceSFXs(), 1);
    if (pointer) pointer->SetActive(true);
    if (lr) {
        lr->SetPositionCount(2);
        lr->SetPosition(0, pointer ? pointer->position() : from);
    }
    timer = kArmed;
}

void SliceController::Release(Vec3 at) {
    canSlice = false;
    to = at;
    PlayRandomSFX(SliceSFXs(), 1);
    if (lr) lr->SetPositionCount(0);
    StartCoroutine(BladeFlight());
    if (Cut() > 0) OnSlice();
}

int SliceController::Cut() {
    Vec2 origin = from.xy();
    Vec2 chord = to.xy() - origin;
    float length = chord.Length();
    int n = 0;
    if (length > 0) {
        n = engine::Physics2D::Raycast(origin, chord, length, uint32_t(mask), hits);
    } else {
        // Released where it was pressed: the cut is the point under the finger, as a ray
        // that starts inside a segment cuts it however short it is.
        n = engine::Physics2D::OverlapPoint(origin, uint32_t(mask), under_);
        for (int i = 0; i < n; ++i) hits[size_t(i)] = {under_[size_t(i)], origin, {}, 0, 0};
    }
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* c = hits[size_t(i)].collider;
        if (!c) continue;
        if (c->node().CompareTag("Balloon")) {
            if (Balloon* balloon = c->GetComponent<Balloon>()) balloon->Explode();
            continue;
        }
        if (Rope* rope = c->node().GetComponentInParent<Rope>()) rope->Slice(c->attachedRigidbody());
    }
    return n;
}

engine::Routine SliceController::BladeFlight() {
    if (ani) ani->SetTrigger("Slice");
    // In world space, like the press point, so the blade's parent may sit anywhere.
    while (pointer) {
        Vec3 p = pointer->position();
        if (Vec3::Distance(p, to) <= kBladeArrive) break;
        Vec3 d = to - p;
        float len = d.Length();
        pointer->SetPosition(len <= kBladeStep ? to : p + d * (kBladeStep / len));
        co_await engine::Wait::NextFrame();
    }
    if (pointer) pointer->SetActive(false);
    canSlice = true;
}

}  // namespace kegloop
