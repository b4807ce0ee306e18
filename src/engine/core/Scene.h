// The scene: the tree of nodes, the clocks, the routines and the frame loop.
//
// One frame (Frame(realDelta)):
//   1. (the platform has polled input before)
//   2. the fixed steps that are due, 0.02 s of game time each: pending Starts,
//      FixedUpdate, routines waiting for a fixed step, then each system's FixedStep
//      (physics steps and delivers its messages there);
//   3. pending Starts, then Update;
//   4. routines resume (seconds scaled or real, next frame, predicates);
//   5. LateUpdate; systems advance (animators, particles, tweens);
//   6. deferred destroys;
//   7. (the platform renders after).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"

namespace engine {

class Scene;

/// A per-scene service that takes part in the frame loop (physics world, animators...).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// One fixed step of `dt` game seconds.
    virtual void FixedStep(float /*dt*/) {}
    /// After LateUpdate, with the frame's scaled and real deltas.
    virtual void LateAdvance(float /*dt*/, float /*unscaledDt*/) {}
};

struct SceneTime {
    double time = 0;               // scaled seconds since the scene began
    double unscaledTime = 0;       // real seconds since the scene began
    float deltaTime = 0;           // scaled seconds of this frame
    float unscaledDeltaTime = 0;   // real seconds of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long frame runs at most this much game time
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    double accumulator = 0;
    double fixedSystemsSeconds = 0;  // wall time the systems' fixed steps (physics) took in the last frame
};

class Scene final : public RoutineClock {
public:
    Scene();
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene game code runs in (the last one made that still lives).
    static Scene* Current();
    void MakeCurrent();

    // Nodes ------------------------------------------------------------------------------
    /// A new active node under `parent` (null: top level).
    Node* CreateNode(std::string name, Node* parent = nullptr);
    /// The first top-level node called `name`, or by path ("Canvas/Panel").
    Node* Find(std::string_view path) const;
    /// Top-level nodes are the children of this hidden root.
    Node& root() { return *root_; }
    const Node& root() const { return *root_; }
    /// An inactive holder where subtrees are built before they are attached.
    Node& staging() { return *staging_; }

    /// Destroys a node (with its subtree) or a component at the end of the frame.
    void Destroy(Object* object);
    void Destroy(const RefBase& ref) { Destroy(ref.GetObject()); }
    /// Destroys at once (not while iterating the same objects' hooks).
    void DestroyImmediate(Object* object);

    /// Deep copy of `original` under `parent` (null: top level), keeping its local pose.
    /// References inside the copied subtree point to the copies; others are kept.
    Node* Instantiate(const Node* original, Node* parent = nullptr);
    Node* Instantiate(const Ref<Node>& original, Node* parent = nullptr) { return Instantiate(original.Get(), parent); }

    // Time and the loop ------------------------------------------------------------------
    SceneTime& time() { return time_; }
    const SceneTime& time() const { return time_; }
    /// Runs one frame that took `realDelta` seconds of real time.
    void Frame(double realDelta);
    /// The next fixed step comes a whole step after this, whatever time was left over: a
    /// new attempt then starts in the same phase of the steps every time.
    void RestartFixedSteps() { time_.accumulator = 0; }
    /// Runs `frames` frames of exactly 1/60 s (the headless clock).
    void RunFrames(int frames, double realDelta = 1.0 / 60.0);
    RoutineScheduler& routines() { return routines_; }

    double ScaledTime() const override { return time_.time; }
    double RealTime() const override { return time_.unscaledTime; }
    uint64_t FrameCount() const override { return time_.frameCount; }
    uint64_t FixedStepCount() const override { return time_.fixedStepCount; }

    // Systems ----------------------------------------------------------------------------
    /// The system of type T, made on first use (T is constructed from Scene&).
    template <typename T> T& System() {
        if (T* s = FindSystem<T>()) return *s;
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        systems_.push_back(std::move(owned));
        return *raw;
    }
    template <typename T> T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Components that are enabled and active now.
    size_t LiveComponentCount() const;

private:
    friend class Node;
    friend class Component;
    void RegisterLive(Component* c);
    void UnregisterLive(Component* c);
    void RunPendingStarts();
    void CompactLive();
    void ProcessDestroys();
    void DestroyNodeNow(Node* n);
    void DestroyComponentNow(Component* c);
    void CallOnDestroy(Node* n);
    template <typename Hook> void ForEachLive(Hook hook);

    SceneTime time_;
    RoutineScheduler routines_{*this};
    std::unique_ptr<Node> root_;
    Node* staging_ = nullptr;
    std::unique_ptr<Node> stagingOwner_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<Component*> live_;      // nulls are removed components
    bool liveDirty_ = false;
    int iterating_ = 0;
    std::vector<ObjectId> pendingStart_;
    std::vector<ObjectId> destroyQueue_;
    Scene* previousCurrent_ = nullptr;
};

/// Shorthands for the current scene's clocks (what game code reads).
namespace Time {
inline float deltaTime() { return Scene::Current()->time().deltaTime; }
inline float unscaledDeltaTime() { return Scene::Current()->time().unscaledDeltaTime; }
inline float time() { return float(Scene::Current()->time().time); }
inline float unscaledTime() { return float(Scene::Current()->time().unscaledTime); }
inline float realtimeSinceStartup() { return float(Scene::Current()->time().unscaledTime); }
inline float fixedDeltaTime() { return Scene::Current()->time().fixedDeltaTime; }
inline float timeScale() { return Scene::Current()->time().timeScale; }
inline void SetTimeScale(float s) { Scene::Current()->time().timeScale = s; }
inline uint64_t frameCount() { return Scene::Current()->time().frameCount; }
}  // namespace Time

/// Shorthands on the object's own scene.
void Destroy(Object* object);
Node* Instantiate(const Node* original, Node* parent = nullptr);

}  // namespace engine
