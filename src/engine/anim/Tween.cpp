/*
 * Runs tweens out of a table of reusable slots. The static functions fill a Record and add it to a
 * scene's TweenSystem; LateAdvance then moves its time on, eases the progress, lets Apply write it
 * to the node or callback, and frees the slot at the end. A TweenId pairs a slot with a
 * generation, so an id kept after its tween has ended finds nothing. Records name their target by
 * object id and look it up on use, so a node may be destroyed while tweens on it run.
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Null when there is no current scene or it has no tween system; the callers treat that like an id
// that isn't found.
TweenSystem* CurrentSystem() {
    Scene* s = Scene::Current();
    return s ? s->FindSystem<TweenSystem>() : nullptr;
}

TweenDef Checked(TweenDef def) {
    // Written as a negated comparison so that NaN is caught too; a plain 0 passes without a
    // warning.
    if (!(def.duration > 0)) {
        if (def.duration < 0 || std::isnan(def.duration)) Log::Warning("Tween: duration ", def.duration, " made 0");
        def.duration = 0;
    }
    // -1 stays as endless; 0 and anything below -1 become a single play.
    if (def.loops == 0 || def.loops < -1) def.loops = 1;
    def.delay = std::max(0.0f, def.delay);
    return def;
}
}  // namespace

// Takes the most recently freed slot, or grows the table. Growing can move the records, so a
// Record pointer or reference must not be used after a call that may add a tween.
TweenId TweenSystem::Add(Record r) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(records_.size());
        records_.emplace_back();
    }
    // Read from the old record before it is overwritten: raising the generation is what makes ids
    // of the slot's earlier tween fail in Find.
    r.generation = records_[index].generation + 1;
    r.live = true;
    records_[index] = std::move(r);
    ++active_;
    return {index, records_[index].generation};
}

TweenSystem::Record* TweenSystem::Find(TweenId id) {
    if (!id || id.index >= records_.size()) return nullptr;
    Record& r = records_[id.index];
    return r.live && r.generation == id.generation ? &r : nullptr;
}

void TweenSystem::Kill(uint32_t index) {
    Record& r = records_[index];
    // Without this check a second Kill would put the slot on the free list twice, and two tweens
    // would end up sharing it.
    if (!r.live) return;
    r.live = false;
    r.onValue = nullptr;
    r.def.onComplete = nullptr;
    --active_;
    free_.push_back(index);
}

// `e` is eased progress and can leave 0..1 with the Back and Elastic eases. Path::Evaluate clamps
// it, so a path tween waits at the end where a value tween overshoots.
void TweenSystem::Apply(Record& r, float e) {
    if (r.kind == Kind::Value) {
        if (r.onValue) r.onValue(r.from.x + (r.to.x - r.from.x) * e);
        return;
    }
    auto* n = static_cast<Node*>(Object::Find(r.target));
    if (!n) return;
    switch (r.kind) {
    case Kind::Move: n->SetPosition(Vec3::Lerp(r.from, r.to, e)); break;
    case Kind::MoveLocal: n->SetLocalPosition(Vec3::Lerp(r.from, r.to, e)); break;
    case Kind::Scale: n->SetLocalScale(Vec3::Lerp(r.from, r.to, e)); break;
    case Kind::Rotate: n->SetLocalRotation(r.from.z + (r.to.z - r.from.z) * e); break;
    case Kind::Path: {
        Vec3 p = r.path.Evaluate(e);
        if (r.pathDef.local) n->SetLocalPosition(p);
        else n->SetPosition(p);
        if (!r.pathDef.lookAhead) break;
        float ahead = e + r.pathDef.lookAheadAmount;
        Vec3 a = p, b;
        // Wraps past the seam: 1.05 looks at 0.05.
        if (r.path.closed()) b = r.path.Evaluate(ahead - std::floor(ahead));
        else if (ahead <= 1) b = r.path.Evaluate(ahead);
        else {  // at the open end: keep facing along the last stretch
            // With e = 0.98 and a look-ahead of 0.05 the direction runs from the point at 0.95 to
            // the current one.
            a = r.path.Evaluate(std::max(0.0f, 1 - r.pathDef.lookAheadAmount));
            b = p;
        }
        Vec2 d = (b - a).xy();
        // Two points this close give no direction, so the node keeps the rotation it has.
        if (d.SqrLength() < 1e-12f) break;
        float deg = std::atan2(d.y, d.x) * kRad2Deg + r.pathDef.orientationOffset;
        if (r.pathDef.local) n->SetLocalRotation(deg);
        else n->SetRotation(deg);
        break;
    }
    default: break;
    }
}

// The count is taken up front, so tweens that callbacks append wait for the next frame; one that
// reuses a freed slot further on is still reached in this pass. Slot 0 is skipped here and in the
// functions that walk a node's tweens, so no tween may live there.
void TweenSystem::LateAdvance(float dt, float unscaledDt) {
    size_t n = records_.size();
    for (size_t i = 1; i < n; ++i) {
        Record* r = &records_[i];
        if (!r->live || r->paused) continue;
        // A tween whose target is gone ends without its onComplete.
        if (r->needsTarget && !Object::Find(r->target)) {
            Kill(uint32_t(i));
            continue;
        }
        r->elapsed += r->def.realTime ? unscaledDt : dt;
        float t = float(r->elapsed - double(r->def.delay));
        if (t < 0) continue;
        if (!r->started) {
            r->started = true;
            // Moves start from wherever the node is when the delay ends.
            auto* node = static_cast<Node*>(Object::Find(r->target));
            if (node && r->kind == Kind::Move) r->from = node->position();
            if (node && r->kind == Kind::MoveLocal) r->from = node->localPosition();
            if (node && r->kind == Kind::Scale) r->from = node->localScale();
            if (node && r->kind == Kind::Rotate) r->from.z = node->localRotation();
        }
        const TweenDef& d = r->def;
        // With duration 0.5, 3 loops and t = 1.2, laps is 2.4: lap 2, progress 0.4. A finite tween
        // of zero duration counts as having played its laps, so it finishes in this step.
        float laps = d.duration > 0 ? t / d.duration : float(std::max(1, d.loops));
        bool done = d.loops > 0 && laps >= float(d.loops);
        float lap = done ? float(d.loops - 1) : std::floor(laps);
        // Finishing pins progress to exactly 1 however far the frame overshot. A yoyo of 2 loops
        // then ends on lap 1, is mirrored to 0, and so rests at its start.
        float local = done ? 1.0f : laps - lap;
        if (d.loopType == LoopType::Yoyo && int(lap) % 2 == 1) local = 1 - local;
        // The callback may kill this tween and start another in the same slot; the generation
        // tells them apart, so the new one isn't completed in its place.
        uint32_t generation = r->generation;
        Apply(*r, Evaluate(d.ease, local));
        r = &records_[i];  // a callback may have added tweens
        if (!r->live || r->generation != generation || !done) continue;
        // Moved out first because Kill clears it. By the time it runs the slot is free, so the
        // callback can start a new tween and sees this one as inactive.
        std::function<void()> complete = std::move(r->def.onComplete);
        Kill(uint32_t(i));
        if (complete) complete();
    }
}

// Static API ---------------------------------------------------------------------------

TweenId Tween::MovePath(Node& node, PathDef path, TweenDef def) {
    // The starting point is taken at the call, not when the delay ends as it is for Move.
    if (path.fromCurrent) path.points.insert(path.points.begin(), path.local ? node.localPosition() : node.position());
    if (path.points.empty()) {
        Log::Warning("Tween: MovePath on '", node.name(), "' without points");
        return {};
    }
    TweenSystem::Record r;
    r.kind = TweenSystem::Kind::Path;
    r.target = node.Id();
    r.needsTarget = true;
    r.def = Checked(std::move(def));
    // Must come before `path` is moved from below.
    r.path = Path(path.points, path.type, path.closed, path.resolution);
    r.pathDef = std::move(path);
    r.pathDef.points.clear();  // the Path keeps them
    return node.scene().System<TweenSystem>().Add(std::move(r));
}

// The `from` stored here is provisional: LateAdvance reads the node again once the delay is over.
TweenId Tween::Move(Node& node, Vec3 to, TweenDef def, bool local) {
    TweenSystem::Record r;
    r.kind = local ? TweenSystem::Kind::MoveLocal : TweenSystem::Kind::Move;
    r.target = node.Id();
    r.needsTarget = true;
    r.def = Checked(std::move(def));
    r.from = local ? node.localPosition() : node.position();
    r.to = to;
    return node.scene().System<TweenSystem>().Add(std::move(r));
}

TweenId Tween::Scale(Node& node, Vec3 to, TweenDef def) {
    TweenSystem::Record r;
    r.kind = TweenSystem::Kind::Scale;
    r.target = node.Id();
    r.needsTarget = true;
    r.def = Checked(std::move(def));
    r.from = node.localScale();
    r.to = to;
    return node.scene().System<TweenSystem>().Add(std::move(r));
}

// Interpolates the plain number of degrees and doesn't look for the shorter way: from 350 to 10 it
// turns back through 340.
TweenId Tween::Rotate(Node& node, float degrees, TweenDef def) {
    TweenSystem::Record r;
    r.kind = TweenSystem::Kind::Rotate;
    r.target = node.Id();
    r.needsTarget = true;
    r.def = Checked(std::move(def));
    r.from.z = node.localRotation();
    r.to.z = degrees;
    return node.scene().System<TweenSystem>().Add(std::move(r));
}

// With an owner the tween is dropped once that object is gone; without one it runs until it
// finishes or is killed. The owner needn't be a node, but KillAll, PauseAll and PlayAll reach the
// tween just when it is the node they are given.
TweenId Tween::Value(Scene& scene, float from, float to, std::function<void(float)> onValue, TweenDef def,
                     const Object* owner) {
    TweenSystem::Record r;
    r.kind = TweenSystem::Kind::Value;
    r.target = owner ? owner->Id() : ObjectId{};
    r.needsTarget = owner != nullptr;
    r.def = Checked(std::move(def));
    r.from.x = from;
    r.to.x = to;
    r.onValue = std::move(onValue);
    return scene.System<TweenSystem>().Add(std::move(r));
}

// Without `complete` the tween stops where it is and onComplete isn't called. With it, the final
// value is applied and onComplete runs. An id that no longer matches does nothing.
void Tween::Kill(TweenId id, bool complete) {
    TweenSystem* s = CurrentSystem();
    TweenSystem::Record* r = s ? s->Find(id) : nullptr;
    if (!r) return;
    if (!complete) {
        s->Kill(id.index);
        return;
    }
    const TweenDef& d = r->def;
    // A yoyo with an even number of loops finishes back at its start, so 2 loops give 0 and 3 give
    // 1. An endless one goes to 1.
    float end = (d.loopType == LoopType::Yoyo && d.loops > 0 && d.loops % 2 == 0) ? 0.0f : 1.0f;
    if (!r->started) {
        r->started = true;
        auto* node = static_cast<Node*>(Object::Find(r->target));
        if (node && r->kind == TweenSystem::Kind::Move) r->from = node->position();
        if (node && r->kind == TweenSystem::Kind::MoveLocal) r->from = node->localPosition();
    }
    s->Apply(*r, Evaluate(d.ease, end));
    // Applying the value can run a callback that kills this tween or grows the table, so the old
    // pointer, and `d` with it, can't be used from here on.
    r = s->Find(id);
    if (!r) return;
    std::function<void()> done = std::move(r->def.onComplete);
    s->Kill(id.index);
    if (done) done();
}

// Matches the node's own id, so tweens on its children go on. onComplete isn't called.
void Tween::KillAll(const Node& node) {
    TweenSystem* s = node.scene().FindSystem<TweenSystem>();
    if (!s) return;
    for (size_t i = 1; i < s->records_.size(); ++i)
        if (s->records_[i].live && s->records_[i].target == node.Id()) s->Kill(uint32_t(i));
}

// LateAdvance skips a paused record before adding time, so a delay still running stands still as
// well.
void Tween::PauseAll(const Node& node) {
    if (TweenSystem* s = node.scene().FindSystem<TweenSystem>())
        for (size_t i = 1; i < s->records_.size(); ++i)
            if (s->records_[i].live && s->records_[i].target == node.Id()) s->records_[i].paused = true;
}

void Tween::PlayAll(const Node& node) {
    if (TweenSystem* s = node.scene().FindSystem<TweenSystem>())
        for (size_t i = 1; i < s->records_.size(); ++i)
            if (s->records_[i].live && s->records_[i].target == node.Id()) s->records_[i].paused = false;
}

void Tween::Pause(TweenId id) {
    TweenSystem* s = CurrentSystem();
    if (auto* r = s ? s->Find(id) : nullptr) r->paused = true;
}

void Tween::Play(TweenId id) {
    TweenSystem* s = CurrentSystem();
    if (auto* r = s ? s->Find(id) : nullptr) r->paused = false;
}

// True during the delay and while paused, until the tween ends.
bool Tween::IsActive(TweenId id) {
    TweenSystem* s = CurrentSystem();
    return s && s->Find(id);
}

// Also true during the delay, when nothing moves yet.
bool Tween::IsPlaying(TweenId id) {
    TweenSystem* s = CurrentSystem();
    auto* r = s ? s->Find(id) : nullptr;
    return r && !r->paused;
}

}  // namespace engine
