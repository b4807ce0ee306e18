#include "game/levels/SliceController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "engine/render/LineRenderer.h"
#include "game/objects/Balloon.h"
#include "game/objects/LevelFeedback.h"
#include "game/objects/Rope.h"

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

Vec3 SliceController::PointerWorld() const {
    Vec2 s = engine::Input::PointerPosition();
    if (!cam) return Vec3(s, 0);
    return cam->ScreenToWorldPoint({s.x, s.y, kScreenDepth});
}

void SliceController::Update() {
    if (!canSlice) return;
    // A press that went down on a button or a panel belongs to the UI, not to the blade.
    if (scene().System<engine::UISystem>().PointerOverUI()) return;
    if (!cam) cam = engine::Camera::main();

    if (engine::Input::PointerDown()) {
        from = PointerWorld();
        if (pointer) pointer->SetPosition(from);
        timer = kArmTime;
    }

    if (engine::Input::PointerHeld()) {
        if (timer > 0)
            timer -= engine::Time::deltaTime();
        else
            Arm();
        Vec3 current = PointerWorld();
        // A fast move arms the swipe in the next frame the finger is still down.
        if (timer < 10 && Vec2::Distance(from.xy(), current.xy()) > kArmDistance) timer = 0;
        if (pointer) {
            Vec2 d = (current - from).xy();
            pointer->SetRotation(d.SqrLength() > 0 ? std::atan2(d.y, d.x) * engine::kRad2Deg : 0.0f);
            if (pointer->activeSelf() && lr && lr->positionCount() >= 2) lr->SetPosition(1, current);
        }
    }

    if (engine::Input::PointerUp() && pointer && pointer->activeSelf()) Release();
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

void SliceController::Release() {
    canSlice = false;
    to = PointerWorld();
    PlayRandomSFX(SliceSFXs(), 1);
    if (lr) lr->SetPositionCount(0);
    StartCoroutine(BladeFlight());
    if (Cut() > 0) OnSlice();
}

int SliceController::Cut() {
    Vec2 origin = from.xy();
    Vec2 chord = to.xy() - origin;
    float length = chord.Length();
    if (!(length > 0)) return 0;   // released where it was pressed: a chord of nothing
    int n = engine::Physics2D::Raycast(origin, chord, length, uint32_t(mask), hits);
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
