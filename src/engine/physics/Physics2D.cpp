/*
 * Forwards the static physics calls to the current scene's world and keeps the settings that all
 * scenes share. Queries and gravity look up the world on each call and fall back to an empty
 * result or a default when there is no current scene. The layer matrix and the trigger flag live
 * in one function-local static, apart from any world. Changes to the matrix raise a version
 * number, by which a world can tell that its contacts need filtering again.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

// Bit b of matrix[a] says whether layers a and b meet. The matrix is kept symmetric, so bit a of
// matrix[b] agrees with it; at the start every pair meets.
struct Settings {
    std::array<uint32_t, Layers::kCount> matrix;
    uint32_t version = 1;
    bool hitTriggers = true;
    Settings() { matrix.fill(Physics2D::kAllLayers); }
};

// Built on first use, so it is ready even when called during static initialisation.
Settings& settings() {
    static Settings s;
    return s;
}

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < Layers::kCount) return true;
    Log::Error("Physics2D.", what, ": layer ", layer, " is outside 0..31");
    return false;
}

// Returns null after logging when no scene is current; `what` names the public call in the
// message.
PhysicsWorld2D* CurrentWorld(const char* what) {
    Scene* s = Scene::Current();
    if (!s) {
        Log::Error("Physics2D.", what, ": there is no current scene");
        return nullptr;
    }
    return &s->System<PhysicsWorld2D>();
}

}  // namespace

RigidBody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Node* RaycastHit2D::node() const { return collider ? &collider->node() : nullptr; }

int Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::span<RaycastHit2D> results) {
    PhysicsWorld2D* w = CurrentWorld("Raycast");
    return w ? w->Raycast(origin, direction, distance, mask, results) : 0;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    RaycastHit2D hit;
    // The hit serves as a one-element buffer. If nothing is written its collider stays null, so it
    // reads false.
    Raycast(origin, direction, distance, mask, std::span<RaycastHit2D>(&hit, 1));
    return hit;
}

int Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t mask, std::span<Collider2D*> results) {
    PhysicsWorld2D* w = CurrentWorld("OverlapCircle");
    return w ? w->OverlapCircle(center, radius, mask, results) : 0;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t mask) {
    Collider2D* c = nullptr;
    OverlapCircle(center, radius, mask, std::span<Collider2D*>(&c, 1));
    return c;
}

int Physics2D::OverlapPoint(Vec2 point, uint32_t mask, std::span<Collider2D*> results) {
    PhysicsWorld2D* w = CurrentWorld("OverlapPoint");
    return w ? w->OverlapPoint(point, mask, results) : 0;
}

// Uses the world of the collider's own scene, which need not be the current one.
int Physics2D::OverlapCollider(const Collider2D& collider, uint32_t mask, std::span<Collider2D*> results) {
    return PhysicsWorld2D::Of(collider.scene()).OverlapCollider(collider, mask, results);
}

Vec2 Physics2D::gravity() {
    PhysicsWorld2D* w = CurrentWorld("gravity");
    return w ? w->gravity() : Vec2{0, -9.81f};
}

void Physics2D::SetGravity(Vec2 g) {
    if (PhysicsWorld2D* w = CurrentWorld("SetGravity")) w->SetGravity(g);
}

bool Physics2D::queriesHitTriggers() { return settings().hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { settings().hitTriggers = on; }

// Clears or sets the bit in both rows: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5. An
// invalid layer leaves the matrix alone.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    Settings& s = settings();
    uint32_t before = s.matrix[size_t(a)];
    if (ignore) {
        s.matrix[size_t(a)] &= ~(1u << b);
        s.matrix[size_t(b)] &= ~(1u << a);
    } else {
        s.matrix[size_t(a)] |= 1u << b;
        s.matrix[size_t(b)] |= 1u << a;
    }
    // Row a is enough to detect a change, because symmetry makes both rows change together. Calls
    // that change nothing leave the version as it was, which spares a refilter.
    if (s.matrix[size_t(a)] != before) ++s.version;
}

// Layers out of range read as ignored, since LayersCollide answers false for them.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
    return settings().matrix[size_t(layer)];
}

void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (!ValidLayer(layer, "SetLayerCollisionMask")) return;
    // The matrix stays symmetric: a layer meets another only if both say so.
    for (int other = 0; other < Layers::kCount; ++other) IgnoreLayerCollision(layer, other, !(mask & (1u << other)));
}

void Physics2D::ResetLayerCollisionMatrix() {
    settings().matrix.fill(kAllLayers);
    ++settings().version;
}

// Answers false for a bad layer without logging; the contact filter calls this for pairs of
// fixtures.
bool Physics2D::LayersCollide(int a, int b) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    return (settings().matrix[size_t(a)] >> b) & 1u;
}

uint32_t Physics2D::LayerMatrixVersion() { return settings().version; }

}  // namespace engine
