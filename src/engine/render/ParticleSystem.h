// Particle systems: a cheap cloud of short-lived points, emitted by rate and bursts,
// moved by start speed and gravity, and drawn as tinted sprites (or plain dots) in one
// batch per system. Systems on child nodes are the "children" of Play, Stop and Clear.
//
// Life of a system: Play starts emitting for `duration` seconds (again and again when
// looping); after Stop, or when a non-looping system's duration ends, the live particles
// play out and the system is stopped once the last one dies. `stopAction` lets a stopped
// effect switch its node off or destroy it, so fire-and-forget effects free themselves.
//
// Collisions (optional) cast each moving particle against the physics world: a particle
// that hits a collider bounces and pushes a dynamic body with `colliderForce`.
// Simulation runs after LateUpdate on scaled time (or real time) and allocates nothing
// once `maxParticles` particles have been made.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"

namespace engine {

class ComponentRegistry;

/// One particle, as read and written through GetParticles / SetParticles.
struct Particle {
    Vec3 position;          // in the system's simulation space
    Vec3 velocity;          // units per second, same space
    float rotation = 0;     // degrees
    float angularVelocity = 0;  // degrees per second
    float startSize = 0.1f;     // world units
    Color startColor = Color::White();
    float remainingLifetime = 0;  // seconds; 0 or less is dead
    float startLifetime = 1;
    /// Share of its life gone, 0..1.
    float Age() const { return startLifetime > 0 ? 1 - std::max(0.0f, remainingLifetime) / startLifetime : 1; }
};

struct ParticleBurst {
    float time = 0;     // seconds into each cycle of the duration
    int count = 10;
    int cycles = 1;     // how many times it repeats; 0 = for as long as the system emits
    float interval = 0.01f;  // seconds between repeats
    void Fields(FieldVisitor& v) {
        v("time", time);
        v("count", count);
        v("cycles", cycles);
        v("interval", interval);
    }
};

enum class ParticleSpace { Local, World };
enum class ParticleShape { Point, Cone, Circle, Edge, Box };
enum class ParticleStopAction { None, Disable, Destroy, Callback };

class ParticleSystem : public Renderer {
    ENGINE_COMPONENT(ParticleSystem)
public:
    // Main ---------------------------------------------------------------------------
    float duration = 1;           // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = true;      // plays whenever the node becomes active
    float startDelay = 0;
    Vec2 startLifetime{1, 1};     // seconds, random between x and y
    Vec2 startSpeed{2, 2};        // units per second
    Vec2 startSize{0.1f, 0.1f};   // world units
    Vec2 startRotation{0, 0};     // degrees
    Vec2 angularVelocity{0, 0};   // degrees per second
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // with `randomBetweenColors`, a random mix of the two
    bool randomBetweenColors = false;
    float gravityModifier = 0;    // share of the scene's gravity (0, -9.81)
    float drag = 0;               // share of velocity lost per second
    ParticleSpace simulationSpace = ParticleSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    int randomSeed = 0;           // 0: a different seed per system
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Emission and shape -------------------------------------------------------------
    float rateOverTime = 10;      // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;        // cone half-angle, degrees, around local +y
    float shapeRadius = 0.1f;     // cone base, circle radius, half the edge length
    float shapeArc = 360;         // circle: degrees of directions used, from +x
    Vec2 shapeBox{1, 1};

    // Over lifetime ------------------------------------------------------------------
    Color endTint = Color::White();   // the colour multiplies from white to this
    float endSizeFactor = 1;          // size at death over size at birth (linear in age)

    // Collision ----------------------------------------------------------------------
    bool collision = false;
    int collisionMask = -1;          // physics layers the particles hit
    float bounce = 0.5f;             // share of the normal speed kept
    float dampen = 0;                // share of the speed lost per hit
    float lifetimeLoss = 0;          // share of the start lifetime lost per hit
    float radiusScale = 0.5f;        // collision radius over size
    float colliderForce = 0;         // newtons pushed into a hit dynamic body

    // Rendering ----------------------------------------------------------------------
    ArtRef sprite;                   // empty: plain round dots
    bool alignToVelocity = false;    // turn each sprite along its velocity (+x ahead)

    void Fields(FieldVisitor& v) override;
    const MethodTable* Methods() const override;

    // Control ------------------------------------------------------------------------
    /// Starts emitting (a stopped system restarts its cycle; a playing one carries on).
    void Play(bool withChildren = true);
    /// Stops emitting; with `clear`, also removes the live particles.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes the live particles.
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    /// Emits `count` particles now.
    void Emit(int count);
    /// Playing: emitting, or particles still alive after the emission ended.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    /// Playing, or (with children) any child system playing.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return count_; }
    /// Seconds into the current emission cycle.
    float time() const { return cycleTime_; }

    /// Copies up to out.size() live particles into `out`; returns how many.
    int GetParticles(std::span<Particle> out) const;
    /// Replaces the live particles with `in` (those with no lifetime left are dropped).
    void SetParticles(std::span<const Particle> in);

    /// Run-time settings the game changes on pooled effects.
    void SetStartColor(Color c) { startColor = c; startColor2 = c; }
    /// Count of burst `index` (made when missing).
    void SetBurstCount(int index, int count);
    void SetStartSize(float min, float max) { startSize = {min, max}; }

    /// Advances the simulation by `dt` seconds (the scene's system calls this).
    void Simulate(float dt);
    /// Draws through a camera; systems under a UI canvas are left to the canvas.
    void Draw(RenderContext& ctx) override;
    /// Draws with `toPixels` mapping simulation space to target pixels (canvases pass
    /// the node's rectangle space: UI particles simulate in canvas units, locally).
    void DrawParticles(RenderContext& ctx, const Affine2& toPixels);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State : uint8_t { Stopped, Playing, Paused };
    // Calls by name (animation events) take no arguments.
    void PlayAll() { Play(); }
    void StopAll() { Stop(); }
    void ClearAll() { Clear(); }
    void Spawn(int count);
    float Rand(Vec2 range);
    float Rand01();
    void StepParticles(float dt);
    void Collide(Particle& p, Vec3 before);
    void FinishStop();
    bool UnderCanvas() const;
    template <typename Fn> void ForEachChild(bool withChildren, Fn fn);

    std::vector<Particle> particles_;  // live ones first: [0, count_)
    int count_ = 0;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    std::vector<int> burstsDone_;   // repeats of each burst fired in this cycle
    uint32_t rng_ = 0;
    int managerSlot_ = -1;
    std::vector<Vertex> vertices_;   // reused by Draw
    std::vector<ParticleSystem*> scratch_;
    friend class ParticleSystems;
};

/// Registers ParticleSystem with the content loader's registry.
void RegisterParticleComponents(ComponentRegistry& registry);

/// Advances every enabled particle system after LateUpdate.
class ParticleSystems final : public SceneSystem {
public:
    explicit ParticleSystems(Scene&) {}
    void LateAdvance(float dt, float unscaledDt) override;
    void Add(ParticleSystem* s);
    void Remove(ParticleSystem* s);
    /// Live particles over every system (for stats and benchmarks).
    int ParticleCount() const;

private:
    std::vector<ParticleSystem*> systems_;
    bool dirty_ = false;
};

}  // namespace engine
