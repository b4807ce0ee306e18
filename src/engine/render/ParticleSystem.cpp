/*
 * Simulates and draws 2D particles. While a system is enabled it sits in the scene's
 * ParticleSystems list, whose LateAdvance calls Simulate: older particles move, collide and
 * expire, then the rate and the bursts spawn new ones. Live particles fill the first count_ slots
 * of particles_, and the slots behind them are spare. A system that no longer emits and has no
 * particles left goes through FinishStop, which runs its stop action. Drawing builds one vertex
 * list for the whole system, as textured quads or as plain dots.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
constexpr Vec2 kGravity{0, -9.81f};
constexpr int kDotSides = 8;
// Advanced for each system without a fixed seed, so that each starts its random stream from a
// different state.
uint32_t gSeedSequence = 0x9e3779b9u;

// An inactive node ends the search for its whole branch. The node passed in is checked along with
// its descendants.
bool AnyAlive(const Node& n) {
    if (!n.activeInHierarchy()) return false;
    for (auto& c : n.components())
        if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get()); ps && ps->IsActiveAndEnabled() && ps->isPlaying())
            return true;
    for (auto& ch : n.children())
        if (AnyAlive(*ch)) return true;
    return false;
}
}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startRotation", startRotation);
    v("angularVelocity", angularVelocity);
    v("startColor", startColor);
    v("startColor2", startColor2);
    v("randomBetweenColors", randomBetweenColors);
    v("gravityModifier", gravityModifier);
    v("drag", drag);
    v("simulationSpace", simulationSpace);
    v("useUnscaledTime", useUnscaledTime);
    v("maxParticles", maxParticles);
    v("randomSeed", randomSeed);
    v("stopAction", stopAction);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("shapeAngle", shapeAngle);
    v("shapeRadius", shapeRadius);
    v("shapeArc", shapeArc);
    v("shapeBox", shapeBox);
    v("endTint", endTint);
    v("endSizeFactor", endSizeFactor);
    v("collision", collision);
    v("collisionMask", collisionMask);
    v("bounce", bounce);
    v("dampen", dampen);
    v("lifetimeLoss", lifetimeLoss);
    v("radiusScale", radiusScale);
    v("colliderForce", colliderForce);
    v("sprite", sprite);
    v("alignToVelocity", alignToVelocity);
}

// Adds the calls that can be made by name to those of the base class. The table is built once and
// shared by all instances.
const MethodTable* ParticleSystem::Methods() const {
    static const MethodTable t = MethodTable(Renderer::Methods())
                                     .Add("Play", &ParticleSystem::PlayAll)
                                     .Add("Stop", &ParticleSystem::StopAll)
                                     .Add("Clear", &ParticleSystem::ClearAll);
    return &t;
}

void ParticleSystem::Awake() {
    // Has to come before the reserve: a negative limit cast to size_t would ask for an enormous
    // block.
    if (maxParticles < 0) {
        Log::Error("ParticleSystem on '", node().name(), "': maxParticles ", maxParticles, " made 0");
        maxParticles = 0;
    }
    // Only the up-front reservation is capped; a larger limit still works, as the list grows when
    // particles spawn.
    particles_.reserve(size_t(std::min(maxParticles, 100000)));
    if (simulationSpace == ParticleSpace::World && UnderCanvas()) {
        Log::Warning("ParticleSystem on '", node().name(), "': UI particles simulate in their node's space; made Local");
        simulationSpace = ParticleSpace::Local;
    }
    rng_ = randomSeed ? uint32_t(randomSeed) : (gSeedSequence += 0x9e3779b9u);
    // The xorshift generator in Rand01 would stay at zero for ever if it started there.
    if (!rng_) rng_ = 1;
    scene().System<ParticleSystems>();
}

// playOnAwake takes effect on each enable, not just the first, and starts this system without its
// children.
void ParticleSystem::OnEnable() {
    scene().System<ParticleSystems>().Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (auto* m = scene().FindSystem<ParticleSystems>()) m->Remove(this);
    count_ = 0;
    emitting_ = false;
    state_ = State::Stopped;  // no stop action: the node is going away or off already
}

// Runs fn on this system alone, or on the ones found from its node down. Under an inactive node
// only this system is visited.
template <typename Fn> void ParticleSystem::ForEachChild(bool withChildren, Fn fn) {
    if (!withChildren || !node().activeInHierarchy()) {
        fn(*this);
        return;
    }
    scratch_.clear();
    node().GetComponentsInChildren(scratch_, false);
    for (size_t i = 0; i < scratch_.size(); ++i) fn(*scratch_[i]);
}

// A paused system resumes where it was, and one already emitting is left alone. Otherwise the
// cycle, delay, carry and burst counts start afresh; particles still alive from an earlier run
// stay.
void ParticleSystem::Play(bool withChildren) {
    ForEachChild(withChildren, [](ParticleSystem& s) {
        if (!s.IsActiveAndEnabled()) return;
        if (s.state_ == State::Paused) {
            s.state_ = State::Playing;
            return;
        }
        if (s.state_ == State::Playing && s.emitting_) return;
        s.state_ = State::Playing;
        s.emitting_ = true;
        s.cycleTime_ = 0;
        s.delayLeft_ = std::max(0.0f, s.startDelay);
        s.emitCarry_ = 0;
        s.burstsDone_.assign(s.bursts.size(), 0);
    });
}

// Without clear, live particles play out and Simulate finishes the stop when the last one dies.
// With nothing alive the stop finishes here. The state check keeps a second Stop from running the
// stop action again.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachChild(withChildren, [clear](ParticleSystem& s) {
        s.emitting_ = false;
        if (clear) s.count_ = 0;
        if (s.state_ != State::Stopped && s.count_ == 0) s.FinishStop();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachChild(withChildren, [](ParticleSystem& s) {
        s.count_ = 0;
        // A system that is still emitting just goes on with new particles; one that was only
        // waiting for its last particles is finished now.
        if (s.state_ == State::Playing && !s.emitting_) s.FinishStop();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachChild(withChildren, [](ParticleSystem& s) {
        if (s.state_ == State::Playing) s.state_ = State::Paused;
    });
}

// On a stopped system this starts the simulation but not emission, so it stops again, stop action
// included, once these particles are gone. A paused system gains particles that don't move until
// Play.
void ParticleSystem::Emit(int count) {
    if (!IsActiveAndEnabled()) return;
    if (state_ == State::Stopped) {
        state_ = State::Playing;
        emitting_ = false;
    }
    Spawn(count);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (isPlaying()) return true;
    return withChildren && AnyAlive(node());
}

// The state is set before the action, so a callback that calls Play starts a new run that nothing
// here overwrites.
void ParticleSystem::FinishStop() {
    state_ = State::Stopped;
    emitting_ = false;
    switch (stopAction) {
    case ParticleStopAction::Disable: node().SetActive(false); break;
    case ParticleStopAction::Destroy: scene().Destroy(&node()); break;
    case ParticleStopAction::Callback: node().SendMessage("OnParticleSystemStopped"); break;
    default: break;
    }
}

void ParticleSystem::SetBurstCount(int index, int count) {
    if (index < 0) return;
    if (size_t(index) >= bursts.size()) {
        bursts.resize(size_t(index) + 1);
        // The counters grow along with the bursts, as Simulate reads both lists by the same index.
        burstsDone_.resize(bursts.size(), 0);
    }
    bursts[size_t(index)].count = std::max(0, count);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    int n = std::min(count_, int(out.size()));
    std::copy(particles_.begin(), particles_.begin() + n, out.begin());
    return n;
}

// Replaces all live particles. Expired entries are skipped, as are those beyond maxParticles. A
// stopped system starts simulating without emitting, as with Emit.
void ParticleSystem::SetParticles(std::span<const Particle> in) {
    count_ = 0;
    for (const Particle& p : in) {
        if (p.remainingLifetime <= 0 || count_ >= maxParticles) continue;
        if (size_t(count_) < particles_.size()) particles_[size_t(count_)] = p;
        else particles_.push_back(p);
        ++count_;
    }
    if (count_ > 0 && state_ == State::Stopped) {
        state_ = State::Playing;
        emitting_ = false;
    }
}

// Simulation ---------------------------------------------------------------------------

float ParticleSystem::Rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps 24 bits, which a float holds exactly, so the result can be 0 but never reaches 1.
    return float(rng_ >> 8) / float(1u << 24);
}

// Picks evenly between r.x and r.y; equal ends give a constant, though a random number is still
// drawn.
float ParticleSystem::Rand(Vec2 r) { return r.x + (r.y - r.x) * Rand01(); }

// Adds up to count particles and stops quietly at maxParticles. World particles are placed through
// the node's transform at birth and don't follow it afterwards; local ones stay in node space and
// are transformed when drawn.
void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    const bool world = simulationSpace == ParticleSpace::World;
    Affine2 m;
    if (world) m = node().LocalToWorld();
    const float z = world ? node().position().z : 0;
    for (int i = 0; i < count && count_ < maxParticles; ++i) {
        Vec2 pos, dir{0, 1};
        switch (shape) {
        case ParticleShape::Cone: {
            pos = {(Rand01() * 2 - 1) * shapeRadius, 0};
            // 90 degrees is straight up, so a shapeAngle of 25 gives directions from 65 to 115
            // degrees.
            float a = (90 + (Rand01() * 2 - 1) * shapeAngle) * kDeg2Rad;
            dir = {std::cos(a), std::sin(a)};
            break;
        }
        case ParticleShape::Circle: {
            float a = Rand01() * shapeArc * kDeg2Rad;
            dir = {std::cos(a), std::sin(a)};
            // The square root spreads particles evenly over the area; a plain random radius would
            // crowd them at the centre.
            pos = dir * (std::sqrt(Rand01()) * shapeRadius);
            break;
        }
        case ParticleShape::Edge: pos = {(Rand01() * 2 - 1) * shapeRadius, 0}; break;
        case ParticleShape::Box: pos = {(Rand01() - 0.5f) * shapeBox.x, (Rand01() - 0.5f) * shapeBox.y}; break;
        default: {
            float a = Rand01() * 2 * kPi;
            dir = {std::cos(a), std::sin(a)};
        }
        }
        Particle p;
        float speed = Rand(startSpeed);
        if (world) {
            pos = m.Apply(pos);
            // Normalized so that the node's scale moves the spawn point but doesn't change the
            // speed.
            dir = m.ApplyVector(dir).Normalized();
        }
        p.position = {pos, z};
        p.velocity = {dir * speed, 0};
        p.rotation = Rand(startRotation);
        p.angularVelocity = Rand(angularVelocity);
        p.startSize = Rand(startSize);
        p.startColor = randomBetweenColors ? Color::Lerp(startColor, startColor2, Rand01()) : startColor;
        p.startLifetime = Rand(startLifetime);
        p.remainingLifetime = p.startLifetime;
        // Reuses a spare slot left by an expired particle before growing the list.
        if (size_t(count_) < particles_.size()) particles_[size_t(count_)] = p;
        else particles_.push_back(p);
        ++count_;
    }
}

// Bounces one particle off whatever it met on this step's path. The physics query works in world
// space, so local particles are converted before it and back after it.
void ParticleSystem::Collide(Particle& p, Vec3 before) {
    const bool local = simulationSpace == ParticleSpace::Local;
    Affine2 m;
    if (local) m = node().LocalToWorld();
    Vec2 a = local ? m.Apply(before.xy()) : before.xy();
    Vec2 b = local ? m.Apply(p.position.xy()) : p.position.xy();
    Vec2 d = b - a;
    float len = d.Length();
    if (len < 1e-6f) return;
    float radius = p.startSize * radiusScale;
    // Casting from the old position catches surfaces a fast particle would jump over. The extra
    // radius makes its rim touch, not its centre.
    RaycastHit2D hit = Physics2D::Raycast(a, d / len, len + radius, uint32_t(collisionMask));
    if (!hit) return;
    Vec2 v = local ? m.ApplyVector(p.velocity.xy()) : p.velocity.xy();
    float vn = Vec2::Dot(v, hit.normal);
    if (vn >= 0) return;  // already leaving the surface
    // Removes the speed into the surface and returns a share of it. With velocity (3, -4), normal
    // (0, 1), bounce 0.5 and dampen 0, the result is (3, 2).
    v = (v - hit.normal * (vn * (1 + bounce))) * (1 - dampen);
    Vec2 at = hit.point + hit.normal * radius;
    if (colliderForce > 0)
        if (RigidBody2D* body = hit.rigidbody(); body && body->bodyType() == RigidbodyType2D::Dynamic)
            body->AddForceAtPosition(-hit.normal * colliderForce, hit.point);
    if (local) {
        Affine2 inv = m.Inverse();
        at = inv.Apply(at);
        v = inv.ApplyVector(v);
    }
    p.position = {at, p.position.z};
    p.velocity = {v, p.velocity.z};
    // The loss is a share of the full lifetime: 0.25 of a 2 second life takes off 0.5 seconds.
    // StepParticles checks for expiry straight after.
    p.remainingLifetime -= p.startLifetime * lifetimeLoss;
}

void ParticleSystem::StepParticles(float dt) {
    if (count_ == 0) return;
    Vec2 g = kGravity * gravityModifier;
    // Gravity points down in the world, so for local particles it is turned into the node's space;
    // otherwise a rotated node would make them fall sideways.
    if (simulationSpace == ParticleSpace::Local && gravityModifier != 0)
        g = node().LocalToWorld().Inverse().ApplyVector(g);
    // Drag 2 over 0.1 seconds keeps 0.8 of the velocity. The floor at zero makes very strong drag
    // stop a particle and not reverse it.
    const float keep = std::max(0.0f, 1 - drag * dt);
    const bool collide = collision && scene().FindSystem<PhysicsWorld2D>() != nullptr;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[size_t(i)];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            // The index isn't advanced, because the particle moved into this slot hasn't been
            // stepped yet. Removal is cheap but changes the order of particles.
            p = particles_[size_t(--count_)];  // the last live one takes its place
            continue;
        }
        p.velocity.x = (p.velocity.x + g.x * dt) * keep;
        p.velocity.y = (p.velocity.y + g.y * dt) * keep;
        Vec3 before = p.position;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        if (collide) {
            Collide(p, before);
            if (p.remainingLifetime <= 0) {
                p = particles_[size_t(--count_)];
                continue;
            }
        }
        ++i;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (state_ != State::Playing || dt <= 0) return;
    // Live particles age by the whole step, even when a start delay uses up part or all of the
    // time left for emission.
    float stepDt = dt;
    if (emitting_ && delayLeft_ > 0) {
        delayLeft_ -= dt;
        // Only time beyond the delay emits: with 0.1 seconds left and a step of 0.25, emission
        // gets 0.15.
        dt = delayLeft_ < 0 ? -delayLeft_ : 0;
        if (delayLeft_ < 0) delayLeft_ = 0;
    }
    StepParticles(stepDt);  // older particles move first; new ones start where they are born
    if (emitting_ && dt > 0) {
        float len = std::max(duration, 1e-3f);
        float end = cycleTime_ + dt;
        // Each pass covers one cycle or part of one, so a long step can cross several. The guard
        // bounds the work when the duration is tiny compared with the step.
        for (int guard = 0; guard < 64 && emitting_; ++guard) {
            // With a duration of 1, cycle time 0.9 and a step of 0.3, this pass emits for 0.1
            // seconds and, when looping, the next one covers 0.2.
            float stop = std::min(end, len);
            emitCarry_ += std::max(0.0f, rateOverTime) * (stop - cycleTime_);
            // A rate set far too high fills the system, and never overflows the count.
            if (std::isnan(emitCarry_)) emitCarry_ = 0;
            else if (emitCarry_ > float(maxParticles)) emitCarry_ = float(maxParticles);
            int n = int(emitCarry_);
            // The fraction carries over, so low rates still emit: 10 per second at 0.016 seconds a
            // step adds 0.16 each time, and the seventh step spawns one.
            emitCarry_ -= float(n);
            Spawn(n);
            if (burstsDone_.size() != bursts.size()) burstsDone_.resize(bursts.size(), 0);
            for (size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                // Catches up on every repeat due by now. With time 0.2, interval 0.5 and duration
                // 1 the burst fires at 0.2 and 0.7. Zero or fewer cycles repeats until the cycle
                // ends, and the minimum interval ensures that the loop gets there.
                for (;;) {
                    int k = burstsDone_[b];
                    if (burst.cycles > 0 && k >= burst.cycles) break;
                    float at = burst.time + float(k) * std::max(burst.interval, 1e-3f);
                    if (at > stop || at >= len) break;
                    Spawn(burst.count);
                    ++burstsDone_[b];
                }
            }
            if (end < len) {
                cycleTime_ = end;
                break;
            }
            if (!looping) {
                cycleTime_ = len;
                emitting_ = false;
                break;
            }
            end -= len;  // the next cycle
            cycleTime_ = 0;
            // Bursts fire again in each cycle, so their counts restart with it.
            std::fill(burstsDone_.begin(), burstsDone_.end(), 0);
        }
    }
    if (!emitting_ && count_ == 0) FinishStop();
}

// Drawing ------------------------------------------------------------------------------

bool ParticleSystem::UnderCanvas() const {
    for (const Node* n = &node(); n; n = n->parent())
        for (auto& c : n->components())
            if (std::strcmp(c->TypeName(), "Canvas") == 0) return true;
    return false;
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (count_ == 0 || UnderCanvas()) return;  // a canvas draws UI particles in its own order
    const bool local = simulationSpace == ParticleSpace::Local;
    // World particles are already in world units, so they take the identity in place of the node's
    // transform.
    DrawParticles(ctx, ctx.ToPixels(local ? node().LocalToWorld() : Affine2{}));
}

// toPixels has to map from the space the particles are simulated in. The vertex list is kept
// between calls to reuse its memory.
void ParticleSystem::DrawParticles(RenderContext& ctx, const Affine2& toPixels) {
    if (count_ == 0) return;
    // Pixels per simulation unit along x, for the texture's size.
    float unitPixels = std::sqrt(toPixels.a * toPixels.a + toPixels.b * toPixels.b);
    // A zero, infinite or NaN scale stops here, before it reaches the conversion to an int size.
    if (!(unitPixels > 0) || !std::isfinite(unitPixels)) return;
    std::shared_ptr<Texture> tex;
    if (!sprite.Empty()) {
        float largest = 0;
        for (int i = 0; i < count_; ++i) largest = std::max(largest, particles_[size_t(i)].startSize);
        // Sized for the largest particle at its biggest: a growing system counts its end size, a
        // shrinking one its start size.
        int px = std::max(4, int(std::ceil(largest * unitPixels * std::max(1.0f, endSizeFactor))));
        tex = ctx.device().art().Get(sprite.Path(), ArtCache::QuantizeSize(px), ArtCache::QuantizeSize(px));
    }
    const int perParticle = tex ? 6 : kDotSides * 3;
    vertices_.resize(size_t(count_) * size_t(perParticle));
    Vertex* out = vertices_.data();
    static const Vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Texture v runs down the image, so the lower corners take v = 1.
    static const Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[size_t(i)];
        float age = p.Age();
        // Size goes linearly from startSize to startSize times endSizeFactor as age goes from 0 to
        // 1. Start size 2 with factor 0.5 ends with a half width of 0.5.
        float half = p.startSize * (1 + (endSizeFactor - 1) * age) * 0.5f;
        Color tint = Color::Lerp(Color::White(), endTint, age);
        Color c{p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b, p.startColor.a * tint.a};
        Vec2 pc = toPixels.Apply(p.position.xy());
        // Corners are placed in simulation space and mapped, so the system's node turns,
        // scales and (world to screen) flips them like everything else.
        if (tex) {
            float deg = p.rotation;
            // A particle nearly at rest has no usable direction and falls back to its own
            // rotation.
            if (alignToVelocity && p.velocity.xy().SqrLength() > 1e-10f)
                deg = std::atan2(p.velocity.y, p.velocity.x) * kRad2Deg;
            float cs = std::cos(deg * kDeg2Rad) * half, sn = std::sin(deg * kDeg2Rad) * half;
            for (int k = 0; k < 6; ++k) {
                Vec2 q = kCorners[kQuad[k]];
                out[k] = {pc + toPixels.ApplyVector({q.x * cs - q.y * sn, q.x * sn + q.y * cs}), c, kUv[kQuad[k]]};
            }
        } else {
            // Without a texture each particle is a fan of eight triangles around its centre.
            // Rotation isn't applied to it.
            for (int k = 0; k < kDotSides; ++k) {
                float a0 = 2 * kPi * float(k) / kDotSides, a1 = 2 * kPi * float(k + 1) / kDotSides;
                out[k * 3] = {pc, c, {}};
                out[k * 3 + 1] = {pc + toPixels.ApplyVector(Vec2{std::cos(a0), std::sin(a0)} * half), c, {}};
                out[k * 3 + 2] = {pc + toPixels.ApplyVector(Vec2{std::cos(a1), std::sin(a1)} * half), c, {}};
            }
        }
        out += perParticle;
    }
    // No index list is passed: the vertices already stand in triangle order, three at a time.
    ctx.DrawTriangles(vertices_.data(), int(vertices_.size()), nullptr, 0, tex.get());
}

void RegisterParticleComponents(ComponentRegistry& r) { r.Add<ParticleSystem>(); }

// Scene system -------------------------------------------------------------------------

void ParticleSystems::Add(ParticleSystem* s) {
    // The slot doubles as the membership mark, so adding twice is harmless.
    if (s->managerSlot_ >= 0) return;
    s->managerSlot_ = int(systems_.size());
    systems_.push_back(s);
}

void ParticleSystems::Remove(ParticleSystem* s) {
    if (s->managerSlot_ < 0) return;
    // Emptied and not erased, because a stop action can disable a system while LateAdvance is
    // walking the list. The other systems' slots stay valid until it compacts.
    systems_[size_t(s->managerSlot_)] = nullptr;
    s->managerSlot_ = -1;
    dirty_ = true;
}

void ParticleSystems::LateAdvance(float dt, float unscaledDt) {
    // The count is taken first, so systems added during the loop wait for the next call. Indexing
    // is needed because such an addition can reallocate the list.
    size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i)
        if (ParticleSystem* s = systems_[i]) s->Simulate(s->useUnscaledTime ? unscaledDt : dt);
    if (!dirty_) return;
    dirty_ = false;
    size_t w = 0;
    for (ParticleSystem* s : systems_) {
        if (!s) continue;
        // Each survivor's slot has to follow its move, or a later Remove would blank another
        // system's entry.
        s->managerSlot_ = int(w);
        systems_[w++] = s;
    }
    systems_.resize(w);
}

int ParticleSystems::ParticleCount() const {
    int n = 0;
    for (ParticleSystem* s : systems_)
        if (s) n += s->particleCount();
    return n;
}

}  // namespace engine
