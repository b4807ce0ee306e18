// Routines: behaviour that takes time, written as C++20 coroutines owned by a component.
//
//     Routine Fall() { co_await Wait::Seconds(0.8f); Explode(); }
//     StartCoroutine(Fall());
//
// A routine runs at once up to its first wait, then resumes in the frame loop: scaled and
// real-time seconds, next frame and predicates after Update; `NextFixedStep` after the
// next FixedUpdate. `co_await Child()` runs a child routine to its end. Every wait lasts at
// least until the next frame. Pitfalls (compiler bugs): never build a capturing lambda
// inside a `co_await` expression, and pass state to a routine as parameters, not through a
// capturing lambda coroutine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RoutineScheduler;

struct WaitState {
    enum class Kind : uint8_t { None, Seconds, SecondsRealtime, NextFrame, NextFixedStep, Until };
    Kind kind = Kind::None;
    double target = 0;          // seconds on the scaled or real clock
    uint64_t setFrame = 0;      // frame in which the wait began
    uint64_t setFixedStep = 0;  // fixed step counter when it began
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        WaitState wait;
        std::coroutine_handle<promise_type> child;   // the routine this one awaits
        std::coroutine_handle<promise_type> parent;
        bool done = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { done = true; return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Routine() { Reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return bool(h_); }
    bool Done() const { return !h_ || h_.promise().done; }
    Handle handle() const { return h_; }
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

    // `co_await child` inside another routine.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        parent.promise().child = h_;
        h_.promise().parent = parent;
        h_.promise().scheduler = parent.promise().scheduler;
        return h_;  // run the child now, up to its first wait
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

/// The clock a scheduler reads; the scene implements it.
class RoutineClock {
public:
    virtual ~RoutineClock() = default;
    virtual double ScaledTime() const = 0;
    virtual double RealTime() const = 0;
    virtual uint64_t FrameCount() const = 0;
    virtual uint64_t FixedStepCount() const = 0;
};

/// Handle of a running routine, for `StopCoroutine`.
struct RoutineId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

/// Runs the routines of one scene; each belongs to an owner object and stops with it.
class RoutineScheduler {
public:
    enum class Phase { Frame, FixedStep };

    explicit RoutineScheduler(const RoutineClock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `r` up to its first wait; returns an empty id when it finished at once.
    RoutineId Start(ObjectId owner, Routine r);
    void Stop(RoutineId id);
    void StopOwner(ObjectId owner);
    /// Resumes every routine whose wait is over in this phase.
    void Resume(Phase phase);
    size_t RunningCount() const;
    bool IsRunning(RoutineId id) const;

    /// Begins a wait for the routine being resumed.
    void SetWait(Routine::Handle h, WaitState::Kind kind, double seconds, std::function<bool()> until);

private:
    struct Entry {
        uint32_t id;
        ObjectId owner;
        Routine routine;
        bool stopped = false;
        bool running = false;
    };
    bool Ready(const WaitState& w, Phase phase) const;
    /// Resumes the innermost awaited routine and unwinds finished children; false at the end.
    bool Drive(size_t index);
    void Compact();

    const RoutineClock& clock_;
    std::vector<Entry> entries_;
    uint32_t nextId_ = 1;
    int depth_ = 0;        // nested Resume/Start calls in progress
    bool dirty_ = false;   // stopped entries await removal
};

/// The waits a routine can `co_await`.
namespace Wait {
struct Awaiter {
    WaitState::Kind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        if (h.promise().scheduler) h.promise().scheduler->SetWait(h, kind, seconds, std::move(until));
    }
    void await_resume() const noexcept {}
};
/// Seconds of scaled game time (stands still at time scale 0).
inline Awaiter Seconds(float s) { return {WaitState::Kind::Seconds, s, {}}; }
/// Seconds of real time (goes on at time scale 0).
inline Awaiter SecondsRealtime(float s) { return {WaitState::Kind::SecondsRealtime, s, {}}; }
inline Awaiter NextFrame() { return {WaitState::Kind::NextFrame, 0, {}}; }
/// Until after the next FixedUpdate.
inline Awaiter NextFixedStep() { return {WaitState::Kind::NextFixedStep, 0, {}}; }
/// Until `pred` is true, checked once per frame from the next frame on.
inline Awaiter Until(std::function<bool()> pred) { return {WaitState::Kind::Until, 0, std::move(pred)}; }
}  // namespace Wait

}  // namespace engine
