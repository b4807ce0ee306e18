// Internal to the physics world: the Box2D callbacks and what they record. The world is
// locked inside the callbacks, so they only record events and count touching pairs; the
// world delivers the messages after the step (ContactDelivery.cpp).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

struct PhysicsWorld2D::Event {
    enum class Kind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit, TriggerStay };
    Kind kind = Kind::CollisionEnter;
    ObjectId a, b;                 // the two colliders
    Vec2 relativeVelocity;         // b's body velocity minus a's
    int pointCount = 0;
    ContactPoint2D points[2];      // normals point from a towards b
    uint32_t pairSerial = 0;       // trigger stay: the overlap it belongs to
};

// A pair of colliders in contact. Colliders of several pieces (split polygons, edge
// chains) touch through several Box2D contacts at once; messages go per collider pair.
struct PhysicsWorld2D::TriggerPair {
    ObjectId a, b;
    int contacts;      // Box2D contacts between the two now
    uint32_t serial;
    bool Is(ObjectId x, ObjectId y) const { return (a == x && b == y) || (a == y && b == x); }
};


// Box2D callbacks. The world is locked inside them: they only record.
struct PhysicsWorld2D::Callbacks final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit Callbacks(PhysicsWorld2D& w) : world(w) {}
    PhysicsWorld2D& world;

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return true;
        return Physics2D::LayersCollide(a->layer_, b->layer_);
    }

    // The pair a contact is between, with the ids and relative velocity every message
    // carries; false for fixtures that are not ours.
    static bool Pair(b2Contact* contact, Collider2D*& a, Collider2D*& b, bool& sensor, Event& e) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        a = ColliderOf(fa);
        b = ColliderOf(fb);
        if (!a || !b) return false;
        e.a = a->Id();
        e.b = b->Id();
        e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
        sensor = fa->IsSensor() || fb->IsSensor();
        return true;
    }

    void BeginContact(b2Contact* contact) override {
        Collider2D *a, *b;
        bool sensor;
        Event e;
        if (!Pair(contact, a, b, sensor, e)) return;
        if (sensor) {
            e.kind = Event::Kind::TriggerEnter;
            if (!Count(world.triggerPairs_, e.a, e.b, +1, true)) return;
        } else {
            e.kind = Event::Kind::CollisionEnter;
            if (Pieces(a, b) && !Count(world.touchingPairs_, e.a, e.b, +1, true)) return;
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
            for (int i = 0; i < e.pointCount; ++i)
                e.points[i] = {FromB2(wm.points[i]), FromB2(wm.normal), wm.separations[i]};
        }
        world.events_.push_back(e);
    }

    void EndContact(b2Contact* contact) override {
        Collider2D *a, *b;
        bool sensor;
        Event e;
        if (!Pair(contact, a, b, sensor, e)) return;
        if (sensor) {
            e.kind = Event::Kind::TriggerExit;
            if (!Count(world.triggerPairs_, e.a, e.b, -1, false)) return;
        } else {
            e.kind = Event::Kind::CollisionExit;
            if (!Count(world.touchingPairs_, e.a, e.b, -1, !Pieces(a, b))) return;
        }
        world.events_.push_back(e);
    }

    static bool Pieces(const Collider2D* a, const Collider2D* b) { return a->fixtures_.size() > 1 || b->fixtures_.size() > 1; }

    // Counts a contact beginning (+1) or ending (-1) for the pair; true when the pair's
    // message is due (the first contact began, the last one ended). An end for a pair
    // that is not listed answers `unlisted`.
    bool Count(std::vector<TriggerPair>& pairs, ObjectId a, ObjectId b, int delta, bool unlisted) {
        auto it = std::find_if(pairs.begin(), pairs.end(), [&](const TriggerPair& p) { return p.Is(a, b); });
        if (delta > 0) {
            if (it != pairs.end()) return ++it->contacts == 1;
            pairs.push_back({a, b, 1, world.nextPairSerial_++});
            return true;
        }
        if (it == pairs.end()) return unlisted;
        if (--it->contacts > 0) return false;
        *it = pairs.back();
        pairs.pop_back();
        return true;
    }

    void SayGoodbye(b2Joint* joint) override {
        // A body went and took its joints with it; the component waits for it to return.
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
    }
    void SayGoodbye(b2Fixture*) override {}
};

}  // namespace engine
