/*
 * Start gives the kick, sets up a direction of fall and, at time scale 0, suspends the body until
 * WaitForClock calls Wake. From then on FixedUpdate supplies the pull of a block with its own
 * gravity, while trigger events tagged Underwater move the water count and swap drags and gravity.
 * Two scales are in play, the body's own and customGravityScale_; isEffectByCustomGravity decides
 * which of them water changes.
 */
#include "game/objects/Block.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

using engine::Vec2;
using engine::Vec3;

void Block::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("blockType", type);   // "type" is a component entry's own key in content
    v("isCutable", isCutable);
    v("canMakeSound", canMakeSound);
    v("gravityType", gravityType);
    v("isEffectByCustomGravity", isEffectByCustomGravity);
    v("rb2d", rb2d);
    v("_transform", _transform);
    v("sr", sr);
    v("newGravity", newGravity);
    v("material", material);
    v("initVelocity", initVelocity);
    v("initAngularVelocity", initAngularVelocity);
    v("scrollVel", scrollVel);
    v("scrollSpeed", scrollSpeed);
}

const engine::MethodTable* Block::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Wake", &Block::Wake)
                                                 .Add("Destroy", &Block::Destroy)
                                                 .Add("DelayDeactive", &Block::DelayDeactive)
                                                 .Add("Deactive", &Block::Deactive)
                                                 .Add("Active", &Block::Active)
                                                 .Add("Watered", &Block::Watered)
                                                 .Add("ExitWater", &Block::ExitWater);
    return &table;
}

// Plastic shares the final return with values outside the enum, so an unknown material hovers.
Block::WaterReaction Block::WaterReactionOf(BlockMaterial m) {
    switch (m) {
        case BlockMaterial::Metal: return {4, 0.1f, 1};     // sinks
        case BlockMaterial::Wood: return {3, 0.1f, -1};     // rises
        case BlockMaterial::Plastic: break;
    }
    return {3, 0.1f, 0};                                    // hovers
}

Vec3 Block::GravityOf(GravityType g) {
    switch (g) {
        case GravityType::Up: return {0, kGravity, 0};
        case GravityType::Left: return {-kGravity, 0, 0};
        case GravityType::Right: return {kGravity, 0, 0};
        case GravityType::Down: break;
    }
    return {0, -kGravity, 0};
}

void Block::SetRigidbody(engine::RigidBody2D* rb) { rb2d = rb; }
engine::RigidBody2D* Block::GetRigidbody() const { return rb2d.Get(); }

void Block::Awake() {
    _transform = &node();
    sr = GetComponent<engine::SpriteRenderer>();
}

// Without a body nothing below applies, not even the freeze, and the other methods test rb2d
// before using it.
void Block::Start() {
    rb2d = GetComponent<engine::RigidBody2D>();
    if (!rb2d) {
        engine::Log::Error("Block: '", node().Path(), "' has no RigidBody2D; it stays as placed");
        return;
    }
    if (initVelocity.x != 0 || initVelocity.y != 0 || initVelocity.z != 0) {
        rb2d->SetVelocity({initVelocity.x, initVelocity.y});
        rb2d->SetAngularVelocity(initAngularVelocity);
        initVelocity = {};   // the kick is given once
        initAngularVelocity = 0;
    }
    if (gravityType != GravityType::Down) {
        isEffectByCustomGravity = true;
        newGravity = GravityOf(gravityType);
        // At scale 0 the engine's gravity adds nothing, which leaves the force from FixedUpdate as
        // the block's whole weight.
        rb2d->SetGravityScale(0);
        // The direction texture: on the block's own renderer or on its look below it.
        auto* mr = GetComponent<engine::MeshRenderer>();
        if (!mr) mr = node().GetComponentInChildren<engine::MeshRenderer>();
        if (mr) flyMat = mr->sharedMaterial(0);
        if (!PrefInfo::Get(PrefKey::TutBlock)) PrefInfo::Set(PrefKey::TutBlock, true);
    }
    if (engine::Time::timeScale() == 0) {
        // The start-of-level freeze: hold still until the clock runs.
        rb2d->SetSimulated(false);
        StartCoroutine(WaitForClock());
    }
}

// Polls frame by frame because a wait in game seconds would not advance while the time scale is 0.
engine::Routine Block::WaitForClock() {
    while (engine::Time::timeScale() == 0) co_await engine::Wait::NextFrame();
    Wake();
}

void Block::Wake() {
    if (rb2d) rb2d->SetSimulated(true);
}

// The force is multiplied by the mass so that heavy and light blocks fall alike: a Right block of
// mass 2 gets 9.81 * 2 = 19.62 and accelerates at 9.81. In water a wooden one has scale -1, so the
// same block is pushed left with 19.62.
void Block::FixedUpdate() {
    if (!isEffectByCustomGravity || !rb2d || !rb2d->simulated()) return;
    Vec3 f = newGravity * (rb2d->mass() * customGravityScale_);
    rb2d->AddForce({f.x, f.y}, engine::ForceMode2D::Force);
    // Computed from the clock instead of added up, so blocks sharing the material and the speed
    // write the same offset: at 5 s and speed 0.1 it is -0.5.
    scrollVel.y = -(engine::Time::time() * scrollSpeed);
    if (flyMat) flyMat->textureOffset = scrollVel;
}

void Block::Destroy() { StartCoroutine(DelayDestroy(0.1f)); }

void Block::DelayDeactive(float delay) { StartCoroutine(DelayDestroy(delay)); }

// The end is a deactivation, not a deletion: the component and its node remain, and Active can
// bring the block back.
engine::Routine Block::DelayDestroy(float delay) {
    co_await engine::Wait::Seconds(delay);
    Deactive();
}

void Block::Deactive() { node().SetActive(false); }
void Block::Active() { node().SetActive(true); }

// Two overlapping areas trace as follows: the first entry sees 0, saves the dry values and applies
// the water's; the second makes the count 2 and returns. The first exit leaves 1 and changes
// nothing, the second reaches 0 and restores.
void Block::Watered() {
    if (!rb2d) rb2d = GetComponent<engine::RigidBody2D>();
    if (!rb2d) return;
    if (waterCount_++ > 0) return;   // already in water: one area is enough
    // Must be read before the setters below, or the water's own values would be saved as the dry
    // ones.
    dry_ = {rb2d->drag(), rb2d->angularDrag(), rb2d->gravityScale()};
    WaterReaction w = WaterReactionOf(material);
    rb2d->SetDrag(w.drag);
    rb2d->SetAngularDrag(w.angularDrag);
    if (isEffectByCustomGravity) customGravityScale_ = w.gravityScale;
    else rb2d->SetGravityScale(w.gravityScale);
}

void Block::ExitWater() {
    // An exit with no counted entry is ignored; otherwise the count would go negative and the next
    // entry would be misjudged.
    if (!rb2d || waterCount_ == 0) return;
    if (--waterCount_ > 0) return;   // still in another area
    rb2d->SetDrag(dry_.drag);
    rb2d->SetAngularDrag(dry_.angularDrag);
    // Back to 1, the full strength of the block's own gravity. The saved engine scale is not used
    // here, since Start sets it to 0 on blocks with a direction.
    if (isEffectByCustomGravity) customGravityScale_ = 1;
    else rb2d->SetGravityScale(dry_.gravityScale);
}

void Block::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.node().CompareTag("Underwater")) Watered();
}

void Block::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.node().CompareTag("Underwater")) ExitWater();
}

}  // namespace kegloop
