// The physics world's messages: the events recorded during the step, delivered after it
// to the components of both colliders' nodes and bodies.
#include "engine/core/Log.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

void PhysicsWorld2D::QueueStays() {
    for (const TriggerPair& p : triggerPairs_) {
        Event e;
        e.kind = Event::Kind::TriggerStay;
        e.a = p.a;
        e.b = p.b;
        e.pairSerial = p.serial;
        events_.push_back(e);
    }
}

void PhysicsWorld2D::DeliverIfIdle() {
    if (!stepping_ && !delivering_ && !events_.empty()) Deliver();
}

void PhysicsWorld2D::Deliver() {
    if (delivering_) return;
    delivering_ = true;
    // Receivers may take colliders out of the world: their exits are appended and
    // delivered in this same pass. Events are copied out because the list may grow.
    for (size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];
        DeliverEvent(e);
    }
    events_.clear();
    delivering_ = false;
}

void PhysicsWorld2D::DeliverEvent(const Event& e) {
    auto* a = static_cast<Collider2D*>(Object::Find(e.a));
    auto* b = static_cast<Collider2D*>(Object::Find(e.b));
    if (!a || !b) return;
    if (e.kind == Event::Kind::TriggerStay) {
        bool still = std::any_of(triggerPairs_.begin(), triggerPairs_.end(),
                                 [&](const TriggerPair& p) { return p.serial == e.pairSerial; });
        if (!still) return;
    }
    Send(e, *a, *b, true);
    a = static_cast<Collider2D*>(Object::Find(e.a));
    b = static_cast<Collider2D*>(Object::Find(e.b));
    if (!a || !b) return;
    if (e.kind == Event::Kind::TriggerStay &&
        std::none_of(triggerPairs_.begin(), triggerPairs_.end(), [&](const TriggerPair& p) { return p.serial == e.pairSerial; }))
        return;
    Send(e, *b, *a, false);
}

void PhysicsWorld2D::Send(const Event& e, Collider2D& self, Collider2D& other, bool selfIsA) {
    Node& sn = self.node();
    if (!ChainActive(sn)) return;  // also while an ancestor is being switched off
    receivers_.clear();
    for (auto& comp : sn.components()) receivers_.push_back(comp->Id());
    RigidBody2D* selfBody = self.attachedRigidbody();
    if (selfBody && &selfBody->node() != &sn && ChainActive(selfBody->node()))
        for (auto& comp : selfBody->node().components()) receivers_.push_back(comp->Id());
    ObjectId selfId = self.Id(), otherId = other.Id();
    bool collision = e.kind == Event::Kind::CollisionEnter || e.kind == Event::Kind::CollisionExit;
    Collision2D col;
    if (collision) {
        col.collider = &other;
        col.otherCollider = &self;
        col.rigidbody = other.attachedRigidbody();
        col.otherRigidbody = selfBody;
        col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
        col.contactCount = e.pointCount;
        for (int i = 0; i < e.pointCount; ++i) {
            col.contacts[size_t(i)] = e.points[i];
            // Stored from a towards b; each side sees it pointing at itself.
            if (selfIsA) col.contacts[size_t(i)].normal = -e.points[i].normal;
        }
    }
    // An earlier receiver may have destroyed either body: look them up again each time.
    ObjectId otherBodyId = col.rigidbody ? col.rigidbody->Id() : ObjectId{};
    ObjectId selfBodyId = selfBody ? selfBody->Id() : ObjectId{};
    for (size_t i = 0; i < receivers_.size(); ++i) {
        if (!Object::Find(selfId) || !Object::Find(otherId)) return;
        auto* c = static_cast<Component*>(Object::Find(receivers_[i]));
        if (!c || !ChainActive(c->node())) continue;
        if (collision) {
            col.rigidbody = static_cast<RigidBody2D*>(Object::Find(otherBodyId));
            col.otherRigidbody = static_cast<RigidBody2D*>(Object::Find(selfBodyId));
        }
        switch (e.kind) {
            case Event::Kind::CollisionEnter: c->OnCollisionEnter2D(col); break;
            case Event::Kind::CollisionExit: c->OnCollisionExit2D(col); break;
            case Event::Kind::TriggerEnter: c->OnTriggerEnter2D(other); break;
            case Event::Kind::TriggerStay: c->OnTriggerStay2D(other); break;
            case Event::Kind::TriggerExit: c->OnTriggerExit2D(other); break;
        }
    }
}

}  // namespace engine
