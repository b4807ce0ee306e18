/*
 * Owns a node tree and runs its life cycle: components register as live, get Start before their
 * first update, and are called by Frame in a fixed order of fixed steps, Update, routines,
 * LateUpdate and destroys. Destroy just queues a handle, and ProcessDestroys later takes the
 * object apart through OnDisable, OnDestroy and the freeing itself. Callbacks may create, disable
 * or destroy objects at these points, so lists are walked by index, removed slots are nulled, and
 * handles are looked up again after a callback. Instantiate builds copies under an inactive holder
 * and moves them out once their fields are filled.
 */
#include "engine/core/Scene.h"

#include <chrono>
#include <unordered_map>
#include <variant>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Scene* gCurrent = nullptr;
}

Scene::Scene() {
    root_ = std::make_unique<Node>(*this, "<root>");
    root_->activeInHierarchy_ = true;
    auto staging = std::make_unique<Node>(*this, "<staging>");
    staging->activeSelf_ = false;
    // The holder has the root as parent but is missing from the root's children, so walks down
    // from the root don't reach copies under construction.
    staging->parent_ = root_.get();
    staging_ = staging.get();
    // The staging holder sits outside the visible tree: it is owned here, not as a child.
    stagingOwner_ = std::move(staging);
    // Scenes nest: the destructor gives the current role back to the scene that held it before,
    // provided this one still holds it.
    previousCurrent_ = gCurrent;
    gCurrent = this;
}

Scene::~Scene() {
    // Everything goes with its callbacks, so systems (physics) can let go of their handles.
    while (!root_->children_.empty()) DestroyNodeNow(root_->children_.back().get());
    while (!staging_->children_.empty()) DestroyNodeNow(staging_->children_.back().get());
    // Handles queued earlier, or by the callbacks above, are dealt with while the root and the
    // systems still exist.
    ProcessDestroys();
    root_.reset();
    stagingOwner_.reset();
    systems_.clear();
    if (gCurrent == this) gCurrent = previousCurrent_;
}

Scene* Scene::Current() { return gCurrent; }
void Scene::MakeCurrent() { gCurrent = this; }

Node* Scene::CreateNode(std::string name, Node* parent) {
    Node* p = parent ? parent : root_.get();
    // A node of another scene is refused as parent, and the new node goes under this scene's root
    // instead of failing.
    if (&p->scene() != this) {
        Log::Error("Scene: CreateNode under a node of another scene");
        p = root_.get();
    }
    auto n = std::make_unique<Node>(*this, std::move(name));
    Node* raw = n.get();
    raw->parent_ = p;
    p->children_.push_back(std::move(n));
    // Activity is worked out after the node is linked in, from the parent's state in the
    // hierarchy.
    raw->RefreshActive(p->activeInHierarchy_);
    return raw;
}

Node* Scene::Find(std::string_view path) const { return path.empty() ? nullptr : root_->Find(path); }

// Live components --------------------------------------------------------------------

void Scene::RegisterLive(Component* c) {
    c->live_ = true;
    c->liveIndex_ = int32_t(live_.size());
    live_.push_back(c);
    // The flag keeps a component that is switched off and on before its Start from being queued
    // twice. The queue holds handles, so one destroyed in the meantime is simply not found.
    if (!c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStart_.push_back(c->Id());
    }
    c->OnEnable();
}

void Scene::UnregisterLive(Component* c) {
    c->live_ = false;
    // The slot is nulled rather than erased, since a ForEachLive pass may be under way and erasing
    // would shift components past its index. CompactLive closes the gap later.
    if (c->liveIndex_ >= 0 && size_t(c->liveIndex_) < live_.size() && live_[size_t(c->liveIndex_)] == c)
        live_[size_t(c->liveIndex_)] = nullptr;
    c->liveIndex_ = -1;
    liveDirty_ = true;
    c->OnDisable();
}

// Packs the list in order and rewrites each index: A, null, B becomes A at 0 and B at 1. During a
// pass it returns with the dirty flag still set, so a later call does the work.
void Scene::CompactLive() {
    if (!liveDirty_ || iterating_) return;
    liveDirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[r]->liveIndex_ = int32_t(w);
        live_[w++] = live_[r];
    }
    live_.resize(w);
}

size_t Scene::LiveComponentCount() const {
    size_t n = 0;
    for (Component* c : live_) n += c != nullptr;
    return n;
}

void Scene::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<ObjectId> batch;
        // Swapping the queue out lets a Start enable or create components without changing the
        // list being walked. Those land in the next batch, and the loop goes on until a batch adds
        // none.
        batch.swap(pendingStart_);
        for (ObjectId id : batch) {
            auto* c = static_cast<Component*>(Object::Find(id));
            if (!c) continue;
            c->pendingStart_ = false;
            if (c->started_ || !c->live_) continue;  // a disabled one starts when enabled again
            // Set before the call, so a Start that disables and enables its own component does not
            // queue it again.
            c->started_ = true;
            c->Start();
        }
    }
}

template <typename Hook> void Scene::ForEachLive(Hook hook) {
    ++iterating_;
    size_t count = live_.size();  // components made during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // The slot is read afresh on each turn because a hook can null it or make the vector grow.
        // A component enabled again during the pass gets a new slot beyond count and is not
        // visited there.
        Component* c = live_[i];
        if (c && c->started_) hook(c);
    }
    --iterating_;
}

// Frame loop ---------------------------------------------------------------------------

void Scene::Frame(double realDelta) {
    MakeCurrent();
    SceneTime& t = time_;
    // The counter moves before anything else runs, so waits set in the last frame can be told from
    // those set in this one.
    ++t.frameCount;
    t.unscaledDeltaTime = float(realDelta);
    t.unscaledTime += realDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a time scale of 0.5, a real
    // frame of 0.5 s advances the game by 0.05 s.
    double scaled = std::min(realDelta, double(t.maximumDeltaTime)) * double(t.timeScale);
    t.deltaTime = float(scaled);
    t.time += scaled;

    // 2. fixed steps
    t.fixedSystemsSeconds = 0;
    t.accumulator += scaled;
    constexpr double kStepEpsilon = 1e-9;
    // Time left over carries to the next frame: with a step of 0.02, an empty accumulator and 0.05
    // s of scaled time, two steps run and 0.01 remains. The step must be above zero, as
    // subtracting it is what ends the loop.
    while (t.accumulator + kStepEpsilon >= t.fixedDeltaTime) {
        t.accumulator -= t.fixedDeltaTime;
        ++t.fixedStepCount;
        // Repeated in each step, so a component made during one step gets its Start before the
        // next step's FixedUpdate.
        RunPendingStarts();
        ForEachLive([](Component* c) { c->FixedUpdate(); });
        routines_.Resume(RoutineScheduler::Phase::FixedStep);
        auto systemsBegin = std::chrono::steady_clock::now();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(t.fixedDeltaTime);
        // Sums the systems' time over all steps of this frame, without the FixedUpdate calls and
        // routines before them.
        t.fixedSystemsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - systemsBegin).count();
        CompactLive();
    }
    // The tolerance can start a step up to 1e-9 s early, which leaves a tiny negative remainder.
    if (t.accumulator < 0) t.accumulator = 0;

    // 3. Update
    RunPendingStarts();
    ForEachLive([](Component* c) { c->Update(); });
    // 4. routines
    routines_.Resume(RoutineScheduler::Phase::Frame);
    // 5. LateUpdate and the systems that animate
    ForEachLive([](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateAdvance(t.deltaTime, t.unscaledDeltaTime);
    // 6. destroys
    ProcessDestroys();
    CompactLive();
}

void Scene::RunFrames(int frames, double realDelta) {
    for (int i = 0; i < frames; ++i) Frame(realDelta);
}

// Destroy ------------------------------------------------------------------------------

void Scene::Destroy(Object* object) {
    if (!object || object->destroying_) return;
    if (object == root_.get() || object == staging_) {
        Log::Error("Scene: the scene's own root cannot be destroyed");
        return;
    }
    // Marks just this object and drops repeated requests. The nodes and components below it are
    // marked when CallOnDestroy reaches them.
    object->destroying_ = true;
    destroyQueue_.push_back(object->Id());
}

void Scene::DestroyImmediate(Object* object) {
    if (!object || object == root_.get() || object == staging_) return;
    // Already on its way out (queued, or being taken apart right now): the destroy under way
    // finishes it, and taking it apart twice would free it under the first walk.
    if (object->destroying_) return;
    // Marked before any callback runs, so a hook that destroys the same object again returns at
    // the check above.
    object->destroying_ = true;
    if (auto* n = dynamic_cast<Node*>(object)) DestroyNodeNow(n);
    else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(c);
}

void Scene::ProcessDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> batch;
        // A callback may queue further objects. They go into a new batch, and the outer loop
        // handles them in the same call.
        batch.swap(destroyQueue_);
        for (ObjectId id : batch) {
            Object* o = Object::Find(id);
            if (!o) continue;  // went with its parent
            if (auto* n = dynamic_cast<Node*>(o)) DestroyNodeNow(n);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
    }
}

// Works depth first: children are finished before the node's own components. Each hook may free
// this node by destroying an ancestor, so the handle is copied up front and looked up after each
// step, and the walk returns without touching the node once it is gone.
void Scene::CallOnDestroy(Node* n) {
    ObjectId self = n->Id();
    n->destroying_ = true;
    for (size_t i = 0; i < n->children_.size(); ++i) {
        CallOnDestroy(n->children_[i].get());
        if (!Object::Find(self)) return;
    }
    for (size_t i = 0; i < n->components_.size(); ++i) {
        Component* c = n->components_[i].get();
        c->destroying_ = true;
        // Routines stop before OnDisable and OnDestroy, so none resumes on a component that is
        // being taken apart.
        routines_.StopOwner(c->Id());
        // Still live when a hook destroyed an ancestor in the middle of its deactivation.
        if (c->live_) UnregisterLive(c);
        if (!Object::Find(self)) return;
        // A component that has not been awake gets no OnDestroy, which keeps the two callbacks
        // paired.
        if (c->awake_) c->OnDestroy();
        if (!Object::Find(self)) return;
    }
}

void Scene::DestroyNodeNow(Node* n) {
    ObjectId id = n->Id();
    // Deactivation comes before the OnDestroy walk, while the subtree is still whole. Either stage
    // may free the node, hence the lookup after each.
    if (n->activeInHierarchy_) n->Deactivate();
    if (!Object::Find(id)) return;
    CallOnDestroy(n);
    if (!Object::Find(id)) return;
    // Ownership leaves the parent's list first, so the node is out of the tree when its destructor
    // runs.
    std::unique_ptr<Node> owned = n->DetachFromParent();
    owned.reset();
}

void Scene::DestroyComponentNow(Component* c) {
    ObjectId id = c->Id();
    c->destroying_ = true;
    routines_.StopOwner(id);
    if (c->live_) UnregisterLive(c);
    if (!Object::Find(id)) return;
    if (c->awake_) c->OnDestroy();
    if (!Object::Find(id)) return;
    Node* n = c->node_;
    for (auto it = n->components_.begin(); it != n->components_.end(); ++it) {
        if (it->get() == c) {
            // The pointer is moved out before the erase, so the component is freed on return, when
            // the list is consistent again.
            std::unique_ptr<Component> owned = std::move(*it);
            n->components_.erase(it);
            return;
        }
    }
}

// Instantiate --------------------------------------------------------------------------

namespace {

using FieldValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, ObjectId, size_t>;

// Reads every field of a component in declaration order.
class FieldRecorder final : public FieldVisitor {
public:
    // One flat sequence without names: an int 5 followed by an int list {1, 2} is stored as 5,
    // size 2, 1, 2. FieldApplier depends on visiting in exactly this order.
    std::vector<FieldValue> values;
    void Field(const char*, bool& v) override { values.emplace_back(v); }
    void Field(const char*, int& v) override { values.emplace_back(v); }
    void Field(const char*, float& v) override { values.emplace_back(v); }
    void Field(const char*, std::string& v) override { values.emplace_back(v); }
    void Field(const char*, Vec2& v) override { values.emplace_back(v); }
    void Field(const char*, Vec3& v) override { values.emplace_back(v); }
    void Field(const char*, Color& v) override { values.emplace_back(v); }
    void Field(const char*, RefField v) override { values.emplace_back(v.ref.Id()); }
    void Field(const char*, AssetRefBase& v) override { values.emplace_back(v.Path()); }
    void List(const char*, ListAccess& list) override {
        values.emplace_back(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    // A struct adds no entry of its own, just those of its members.
    void Struct(const char*, ListAccess& one) override { one.VisitElement(0, *this); }
};

// Writes the recorded values into a fresh component of the same class, remapping
// references that point inside the copied subtree.
class FieldApplier final : public FieldVisitor {
public:
    FieldApplier(const std::vector<FieldValue>& v, const std::unordered_map<uint32_t, Object*>& remap)
        : values_(v), remap_(remap) {}
    // The position advances even when the type differs or the values have run out. The target then
    // keeps its value, and later fields stay in line.
    template <typename T> void Take(T& out) {
        if (next_ < values_.size())
            if (auto* p = std::get_if<T>(&values_[next_])) out = *p;
        ++next_;
    }
    void Field(const char*, bool& v) override { Take(v); }
    void Field(const char*, int& v) override { Take(v); }
    void Field(const char*, float& v) override { Take(v); }
    void Field(const char*, std::string& v) override { Take(v); }
    void Field(const char*, Vec2& v) override { Take(v); }
    void Field(const char*, Vec3& v) override { Take(v); }
    void Field(const char*, Color& v) override { Take(v); }
    void Field(const char*, RefField v) override {
        ObjectId id;
        Take(id);
        // With slot 7 copied to slot 20, a reference to 7 becomes 20, while one to slot 3 outside
        // the subtree stays as it is. The map knows slot indexes without generations, so the live
        // lookup is what keeps a stale handle to a reused slot from being remapped. It ends up
        // empty instead.
        auto it = remap_.find(id.index);
        Object* target = Object::Find(id);
        if (it != remap_.end() && target) v.ref.SetObject(it->second);
        else v.ref.SetObject(target);
    }
    void Field(const char*, AssetRefBase& v) override {
        std::string p;
        Take(p);
        if (p != v.Path()) v.SetPath(p);
    }
    void List(const char*, ListAccess& list) override {
        size_t n = 0;
        Take(n);
        // Resized before the visits, so each recorded element has a place to go. A size of 0
        // empties the list.
        list.Resize(n);
        for (size_t i = 0; i < n; ++i) list.VisitElement(i, *this);
    }
    void Struct(const char*, ListAccess& one) override { one.VisitElement(0, *this); }

private:
    // Both are held by reference and must outlive the applier, as the locals in Instantiate do.
    const std::vector<FieldValue>& values_;
    const std::unordered_map<uint32_t, Object*>& remap_;
    size_t next_ = 0;
};

struct ClonePair {
    Component* from;
    Component* to;
};

Node* CloneStructure(Scene& scene, const Node& src, Node* parent, std::unordered_map<uint32_t, Object*>& remap,
                     std::vector<ClonePair>& pairs) {
    Node* n = scene.CreateNode(src.name(), parent);
    n->SetActive(src.activeSelf());
    n->SetTag(src.tag());
    n->SetLayer(src.layer());
    n->SetLocalPosition(src.localPosition());
    n->SetLocalEulerAngles(src.localEulerAngles());
    n->SetLocalScale(src.localScale());
    remap[src.Id().index] = n;
    for (auto& c : src.components()) {
        std::unique_ptr<Component> copy = c->CreateSame();
        // A component without a copy is left out of the map too, so references to it from the
        // copied tree keep pointing at the original.
        if (!copy) continue;
        Component* raw = copy.get();
        raw->SetEnabled(c->enabled());
        n->AttachComponent(std::move(copy));  // the staging holder is inactive: no Awake yet
        remap[c->Id().index] = raw;
        pairs.push_back({c.get(), raw});
    }
    for (auto& ch : src.children()) CloneStructure(scene, *ch, n, remap, pairs);
    return n;
}

}  // namespace

Node* Scene::Instantiate(const Node* original, Node* parent) {
    if (!original) {
        Log::Error("Instantiate: the template is empty or was destroyed");
        return nullptr;
    }
    if (original == root_.get() || original == staging_) {
        Log::Error("Instantiate: the scene root cannot be copied");
        return nullptr;
    }
    if (parent && parent->IsDestroying()) Log::Warning("Instantiate: the parent '", parent->name(), "' is being destroyed");
    std::unordered_map<uint32_t, Object*> remap;
    std::vector<ClonePair> pairs;
    // The whole structure is built before a field is written, because a reference may point to a
    // node or component that comes later in the walk.
    Node* copy = CloneStructure(*this, *original, staging_, remap, pairs);
    for (const ClonePair& p : pairs) {
        FieldRecorder rec;
        p.from->Fields(rec);
        FieldApplier app(rec.values, remap);
        p.to->Fields(app);
    }
    // Leaving the inactive holder comes last, so a copy that becomes active here already has its
    // fields and references filled in.
    copy->SetParent(parent, false);
    return copy;
}

void Destroy(Object* object) {
    if (!object) return;
    Scene* s = nullptr;
    if (auto* n = dynamic_cast<Node*>(object)) s = &n->scene();
    else if (auto* c = dynamic_cast<Component*>(object)) s = &c->scene();
    // An object that is neither a node nor a component has no scene, and the call does nothing.
    if (s) s->Destroy(object);
}

Node* Instantiate(const Node* original, Node* parent) {
    if (!original) {
        Log::Error("Instantiate: the template is empty or was destroyed");
        return nullptr;
    }
    // The copy is made in the original's scene, which need not be the current one.
    return original->scene().Instantiate(original, parent);
}

}  // namespace engine
