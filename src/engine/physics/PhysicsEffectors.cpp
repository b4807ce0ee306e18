// The physics world's point effectors: registered while enabled, applied before each step.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

// index_ is the effector's slot in effectors_, or negative when it is not registered, so adding it
// twice does nothing.
void PhysicsWorld2D::AddEffector(PointEffector2D& e) {
    if (e.index_ >= 0) return;
    e.world_ = this;
    e.index_ = int32_t(effectors_.size());
    effectors_.push_back(&e);
}

// Removes in constant time by moving the last effector into the freed slot and updating its
// index_, so the order of effectors_ is not kept. The slot must really hold this effector, or the
// list is left alone. When it is itself the last one, the move changes nothing and index_ is
// cleared at the end.
void PhysicsWorld2D::RemoveEffector(PointEffector2D& e) {
    if (e.index_ >= 0 && size_t(e.index_) < effectors_.size() && effectors_[size_t(e.index_)] == &e) {
        effectors_[size_t(e.index_)] = effectors_.back();
        effectors_[size_t(e.index_)]->index_ = e.index_;
        effectors_.pop_back();
    }
    e.index_ = -1;
}

// For each effector, first collects the dynamic bodies that overlap its area, then applies force,
// drag and angular drag to them. Collecting first means a body made of many fixtures is pushed
// once per effector.
void PhysicsWorld2D::ApplyEffectors() {
    for (PointEffector2D* e : effectors_) {
        // NaN is not equal to 0, so an effector with a NaN setting gets past this line to the
        // check below.
        if (e->forceMagnitude == 0 && e->forceVariation == 0 && e->drag == 0 && e->angularDrag == 0) continue;
        Node& en = e->node();
        // Its settings are plain fields: a bad one would turn every body inside to NaN.
        bool finite = std::isfinite(e->forceMagnitude) && std::isfinite(e->forceVariation) &&
                      std::isfinite(e->distanceScale) && std::isfinite(e->drag) && std::isfinite(e->angularDrag);
        if (!finite) {
            // Logs once per bad spell; the flag is cleared when the values are finite again.
            if (!e->reportedBad_)
                Log::Error("PointEffector2D on '", en.name(), "': forceMagnitude ", e->forceMagnitude, ", forceVariation ",
                           e->forceVariation, ", distanceScale ", e->distanceScale, ", drag ", e->drag, " and angularDrag ",
                           e->angularDrag, " must all be finite; it pushes nothing until they are");
            e->reportedBad_ = true;
            continue;
        }
        e->reportedBad_ = false;
        Vec2 origin = en.position().xy();
        uint32_t mask = e->useColliderMask ? uint32_t(e->colliderMask) : Physics2D::kAllLayers;
        effectorBodies_.clear();
        // The area: the node's colliders marked usedByEffector, or all of them if none is.
        bool marked = false;
        // Needs a full pass of its own, as a marked collider may come after unmarked ones.
        for (auto& comp : en.components())
            if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->usedByEffector()) marked = true;
        for (auto& comp : en.components()) {
            auto* area = dynamic_cast<Collider2D*>(comp.get());
            if (!area || (marked && !area->usedByEffector())) continue;
            for (b2Fixture* f : area->fixtures_) {
                if (!f->GetBody()->IsEnabled()) break;  // not simulated: its area is out of the world
                struct Query final : b2QueryCallback {
                    b2Fixture* area;
                    uint32_t mask;
                    std::vector<b2Body*>* out;
                    bool ReportFixture(b2Fixture* g) override {
                        b2Body* b = g->GetBody();
                        // Returning true keeps the query going, so skipped fixtures do not end the
                        // search.
                        if (b == area->GetBody() || b->GetType() != b2_dynamicBody || !b->IsEnabled()) return true;
                        Collider2D* c = ColliderOf(g);
                        if (!c || !(mask & (1u << c->node().layer()))) return true;
                        if (std::find(out->begin(), out->end(), b) != out->end()) return true;
                        // The query only matches bounding boxes; this tests the actual shapes.
                        if (b2TestOverlap(area->GetShape(), 0, g->GetShape(), 0, area->GetBody()->GetTransform(), b->GetTransform()))
                            out->push_back(b);
                        return true;
                    }
                } q;
                q.area = f;
                q.mask = mask;
                q.out = &effectorBodies_;
                world_->QueryAABB(&q, f->GetAABB(0));
            }
        }
        for (b2Body* b : effectorBodies_) {
            b2Vec2 d = b->GetWorldCenter() - ToB2(origin);
            float dist = d.Length();
            // The variation is drawn anew for each body.
            float magnitude = e->forceMagnitude + (e->forceVariation != 0 ? Random::Range(0.0f, e->forceVariation) : 0.0f);
            float scaled = dist * e->distanceScale;
            // With a magnitude of 10, a distance of 2 and a scale of 1, InverseLinear gives 5 and
            // InverseSquared 2.5. The floors keep the division finite near the centre.
            if (e->forceMode == EffectorForceMode2D::InverseLinear) magnitude /= std::max(scaled, 0.01f);
            else if (e->forceMode == EffectorForceMode2D::InverseSquared) magnitude /= std::max(scaled * scaled, 0.0001f);
            // d points away from the effector, so a positive magnitude pushes and a negative one
            // pulls. At the centre there is no direction to divide out, and the force is skipped.
            if (dist > 1e-6f && magnitude != 0) b->ApplyForceToCenter((magnitude / dist) * d, true);
            // Multiplying by mass makes the slowing the same for light and heavy bodies: drag 0.5
            // at speed 4 decelerates by 2.
            if (e->drag != 0) b->ApplyForceToCenter(-e->drag * b->GetMass() * b->GetLinearVelocity(), true);
            if (e->angularDrag != 0) b->ApplyTorque(-e->angularDrag * b->GetInertia() * b->GetAngularVelocity(), true);
        }
    }
}

}  // namespace engine
