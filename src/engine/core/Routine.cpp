/*
 * Drives coroutines as a flat list of entries, each holding the outermost routine of a chain of
 * awaited children. Start and Resume hand an entry to Drive, which resumes the innermost child and
 * climbs to its parent when the child ends. An awaiter calls SetWait to store the condition in the
 * promise, and Ready tests it on later passes. Stopping marks an entry, and Compact removes it
 * once no Start or Resume is in progress, so the indexes they use stay valid.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

// The exception is logged and swallowed, so the coroutine goes on to its final suspend and counts
// as done. A parent awaiting it then resumes as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("Routine: uncaught exception ends the routine: ", e.what());
    } catch (...) {
        Log::Error("Routine: uncaught exception ends the routine");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) e.routine.Reset();
}

void RoutineScheduler::SetWait(Routine::Handle h, WaitState::Kind kind, double seconds, std::function<bool()> until) {
    WaitState& w = h.promise().wait;
    w.kind = kind;
    // Both counters are stored whatever the kind, because Ready compares them to hold a wait back
    // until a later frame or step.
    w.setFrame = clock_.FrameCount();
    w.setFixedStep = clock_.FixedStepCount();
    w.until = std::move(until);
    if (kind == WaitState::Kind::Seconds) w.target = clock_.ScaledTime() + seconds;
    else if (kind == WaitState::Kind::SecondsRealtime) w.target = clock_.RealTime() + seconds;
}

bool RoutineScheduler::Ready(const WaitState& w, Phase phase) const {
    using K = WaitState::Kind;
    // A wait begun while the step counter is 7 is ready in the fixed phase once the counter reads
    // 8, and it is not tested in the frame phase.
    if (w.kind == K::NextFixedStep) return phase == Phase::FixedStep && clock_.FixedStepCount() > w.setFixedStep;
    if (phase != Phase::Frame || clock_.FrameCount() <= w.setFrame) return false;
    constexpr double kEpsilon = 1e-6;  // 12 frames of 1/60 s make 0.2 s
    switch (w.kind) {
        case K::None:
        case K::NextFrame: return true;
        case K::Seconds: return clock_.ScaledTime() + kEpsilon >= w.target;
        case K::SecondsRealtime: return clock_.RealTime() + kEpsilon >= w.target;
        case K::Until: return !w.until || w.until();
        case K::NextFixedStep: return false;
    }
    return false;
}

RoutineId RoutineScheduler::Start(ObjectId owner, Routine r) {
    if (!r.Valid() || r.Done()) return {};
    r.handle().promise().scheduler = this;
    uint32_t id = nextId_++;
    entries_.push_back({id, owner, std::move(r)});
    // A routine may start or stop others while it runs. The depth count puts off compaction until
    // the outermost call is finished.
    ++depth_;
    bool alive = Drive(entries_.size() - 1);
    --depth_;
    if (!alive) {
        if (depth_ == 0) Compact();
        return {};
    }
    return {id};
}

bool RoutineScheduler::Drive(size_t index) {
    // Entries may be appended while a routine runs, so re-read by index after each resume.
    for (;;) {
        Entry& e = entries_[index];
        if (e.stopped) return false;
        Routine::Handle leaf = e.routine.handle();
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (leaf.promise().done) {
            // A finished child suspends back to this loop, not into its parent, so the parent has
            // to be resumed from here.
            Routine::Handle parent = leaf.promise().parent;
            if (!parent) {  // the routine itself ended
                e.stopped = true;
                e.routine.Reset();
                dirty_ = true;
                return false;
            }
            // The link goes before the parent resumes, because a temporary child routine is
            // destroyed as its co_await expression completes and the handle would then dangle.
            parent.promise().child = {};
            leaf = parent;  // the parent resumes after its co_await
        }
        leaf.promise().wait = {};
        e.running = true;
        leaf.resume();
        Entry& after = entries_[index];
        after.running = false;
        if (after.stopped) {  // stopped from inside itself
            after.routine.Reset();
            dirty_ = true;
            return false;
        }
        Routine::Handle now = after.routine.handle();
        while (now.promise().child) now = now.promise().child;
        if (!now.promise().done) return true;  // waiting again
    }
}

void RoutineScheduler::Resume(Phase phase) {
    ++depth_;
    size_t count = entries_.size();  // routines started now wait for the next pass
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.running) continue;
        Routine::Handle leaf = e.routine.handle();
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (Ready(leaf.promise().wait, phase)) Drive(i);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& e : entries_) {
        if (e.id != id.value || e.stopped) continue;
        e.stopped = true;
        dirty_ = true;
        // Destroying a coroutine that is not suspended is undefined behaviour, so a running entry
        // is just marked and Drive frees it after resume returns.
        if (!e.running) e.routine.Reset();  // a running one is freed when it suspends
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopOwner(ObjectId owner) {
    for (Entry& e : entries_) {
        if (!(e.owner == owner) || e.stopped) continue;
        e.stopped = true;
        dirty_ = true;
        if (!e.running) e.routine.Reset();
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < entries_.size(); ++r) {
        // Order is kept: entries A, stopped, B become A, B. A stopped entry that is still running
        // stays, since Drive has yet to free it.
        if (entries_[r].stopped && !entries_[r].running) continue;
        if (w != r) entries_[w] = std::move(entries_[r]);
        ++w;
    }
    entries_.resize(w);
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += !e.stopped;
    return n;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const Entry& e : entries_)
        if (e.id == id.value) return !e.stopped;
    return false;
}

}  // namespace engine
