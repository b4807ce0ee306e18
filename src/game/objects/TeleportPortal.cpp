/*
 * Moves balls between two linked portals. At the entry, DoCheck admits a live ball and DoSuckIn
 * freezes it, shifts it to the other mouth, hides it a frame later and sends its saved motion as a
 * package. The exit queues packages, and its DoWaitForReceive loop releases them in order through
 * DoReceive and DoSpitOut. While `Used` is set a portal ignores entries, which keeps an arriving
 * ball from being sent straight back.
 */
#include "game/objects/TeleportPortal.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/BowlingBall.h"

namespace kegloop {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace Wait = engine::Wait;

namespace {

// A ball already dying (a hazard got it in the portal's mouth) is left to finish dying:
// hidden, its death report would never come and the attempt would never end.
bool IsDeadBall(const Node& n) {
    const BowlingBall* ball = n.GetComponent<BowlingBall>();
    return ball && ball->isDead;
}

double Now(const engine::Component& c) { return c.scene().ScaledTime(); }

}  // namespace

void TeleportPortal::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("other", other);
    v("pos", pos);
    v("par", par);
    v("ani", ani);
    v("Used", Used);
}

void TeleportPortal::Start() {
    _transform = &node();
    if (!ani) ani = node().GetComponentInChildren<engine::Animator>(true);
    if (!pos) pos = &node();
}

void TeleportPortal::OnEnable() {
    StartCoroutine(DoWaitForReceive());
    // A lockout cut short by a switch-off needs its timer again, or `Used` could stay set with
    // nothing to clear it.
    if (Used) StartCoroutine(DoReset());
}

void TeleportPortal::OnDisable() {
    // Switching the node off stopped the routines; they start again with it.
    resetting_ = false;
    // A release stopped midway can no longer clear this flag, and the loop would then hold back
    // the whole queue.
    isUsing = false;
}

Vec3 TeleportPortal::Mouth() const { return pos ? pos->position() : node().position(); }

void TeleportPortal::Swirl() {
    if (par) par->Play();
}

void TeleportPortal::OnTriggerEnter2D(engine::Collider2D& c) {
    if (Used) return;
    if (SoundManager::Instance) SoundManager::Instance->Teleport();
    StartCoroutine(DoCheck(engine::Ref<engine::Collider2D>(&c)));
}

engine::Routine TeleportPortal::DoCheck(engine::Ref<engine::Collider2D> c) {
    engine::Log::Info("DoCheck!!!");
    isChecking = true;
    if (engine::Collider2D* col = c.Get(); col && col->node().CompareTag("Ball")) {
        Node* t = &col->node();
        // A ball stays listed until it is sent or found dead, so a second trigger entry in between
        // starts no second transfer.
        bool taken = std::any_of(currentObjs.begin(), currentObjs.end(),
                                 [t](const engine::Ref<Node>& r) { return r.Get() == t; });
        if (!taken && !IsDeadBall(*t)) {
            currentObjs.emplace_back(t);
            if (ani) ani->SetTrigger("Active");
            StartCoroutine(DoSuckIn(engine::Ref<Node>(t)));
        }
    }
    co_await Wait::NextFrame();
    isChecking = false;
}

engine::Routine TeleportPortal::DoSuckIn(engine::Ref<Node> t) {
    TeleportPortal* to = other.Get();
    if (!to || !t) co_return;
    // The exit is locked before the ball is put at its mouth; otherwise its trigger could take the
    // ball back at once.
    to->Resett();
    Swirl();
    Node* ball = t.Get();
    auto* rb = ball->GetComponent<engine::RigidBody2D>();
    Vec3 scale = ball->localScale();
    // Saved before the freeze below clears the motion; the package carries these values to the
    // exit.
    Vec2 velocity = rb ? rb->velocity() : Vec2{};
    float angular = rb ? rb->angularVelocity() : 0.0f;
    // Caps the speed and keeps the direction: at twice kMaxSpeed both components are halved.
    if (velocity.Length() > kMaxSpeed) velocity = velocity.Normalized() * kMaxSpeed;
    if (rb) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        // As a kinematic body the ball is not moved by gravity or contacts on its way.
        rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    Vec3 p = ball->position(), a = Mouth(), b = to->Mouth();
    // Keeps the sideways offset but takes the exit's height: a ball at x = 2.3 by a mouth at 2
    // goes to 7.3 by a mouth at 7.
    ball->SetPosition({p.x - a.x + b.x, b.y, b.z});
    co_await Wait::NextFrame();
    // Taken from the reference again, since the ball may have been destroyed during the wait.
    ball = t.Get();
    if (!ball) co_return;
    if (IsDeadBall(*ball)) {
        std::erase_if(currentObjs, [ball](const engine::Ref<Node>& r) { return r.Get() == ball; });
        co_return;
    }
    ball->SetActive(false);
    Send(ball, scale, velocity, angular);
}

void TeleportPortal::Send(Node* t, Vec3 defaultScale, Vec2 defaultVelocity, float defaultAngularVelocity) {
    // Empty references go as well, so destroyed balls do not pile up in the list.
    std::erase_if(currentObjs, [t](const engine::Ref<Node>& r) { return !r || r.Get() == t; });
    if (other) other->Receive(ReceivedPackage(t, defaultScale, defaultVelocity, defaultAngularVelocity));
}

void TeleportPortal::Receive(ReceivedPackage package) { queue.push_back(std::move(package)); }

engine::Routine TeleportPortal::DoWaitForReceive() {
    for (;;) {
        // Packages leave in the order they came; two queued together are released at least
        // kReleaseGap seconds apart.
        if (!isUsing && !queue.empty()) {
            ReceivedPackage p = queue.front();
            queue.pop_front();
            StartCoroutine(DoReceive(p));
            // DoReceive waits a frame before it starts DoSpitOut, which clears this flag, so
            // setting it after the start does not undo that.
            isUsing = true;
            co_await Wait::Seconds(kReleaseGap);
            co_await Wait::NextFrame();
        } else {
            co_await Wait::NextFrame();
        }
    }
}

engine::Routine TeleportPortal::DoReceive(ReceivedPackage p) {
    Swirl();
    if (Node* ball = p.t.Get()) ball->SetActive(true);
    co_await Wait::NextFrame();
    StartCoroutine(DoSpitOut(p));
}

engine::Routine TeleportPortal::DoSpitOut(ReceivedPackage p) {
    if (ani) ani->SetTrigger("pulse");
    if (Node* ball = p.t.Get()) {
        auto* rb = ball->GetComponent<engine::RigidBody2D>();
        if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        engine::Log::Info(p.defaultVelocity.x, " ", node().TransformVector({1, 0}).Normalized().x);
        if (rb) {
            // Given back without turning it to the exit's orientation: a ball that fell in comes
            // out falling.
            rb->SetVelocity(p.defaultVelocity);
            rb->SetAngularVelocity(p.defaultAngularVelocity);
        }
        ball->SetLocalScale(p.defaultScale);
    }
    // Cleared even when the ball is gone, so a lost ball does not block those queued behind it.
    isUsing = false;
    co_await Wait::NextFrame();
}

void TeleportPortal::Resett() {
    Used = true;
    // Each call moves the deadline on, while a running DoReset is left to pick up the new one. If
    // the lockout were 1 s, calls at 0 and 0.6 s would free the portal at 1.6 s.
    usedUntil_ = Now(*this) + kLockout;
    if (!resetting_ && IsActiveAndEnabled()) StartCoroutine(DoReset());
}

engine::Routine TeleportPortal::DoReset() {
    resetting_ = true;
    // A deadline still ahead is kept; one that has passed gets a full new lockout.
    if (usedUntil_ <= Now(*this)) usedUntil_ = Now(*this) + kLockout;   // restarted after a switch-off
    while (Now(*this) < usedUntil_) co_await Wait::Seconds(float(usedUntil_ - Now(*this)));
    Used = false;
    resetting_ = false;
}

}  // namespace kegloop
