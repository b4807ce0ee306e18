/*
 * Implements the scene tree: 2D transforms, the layer name table, and nodes with their activity,
 * hierarchy and components. Activity flows down from the scene's root: a change on one node walks
 * its subtree, waking components and registering or unregistering them with the scene. World
 * transforms flow the other way, computed on each call by following parents upwards. Top-level
 * nodes are really children of a root that parent() hides, so the code uses parent_ where the root
 * matters. Component hooks can change or destroy the node being walked, which dictates the order
 * of many steps here.
 */
#include "engine/core/Node.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Transforms ---------------------------------------------------------------------------

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), sn = std::sin(r);
    // Scale is applied first, then rotation, then translation. With t = (5, 0), 90 degrees and s =
    // (2, 1), the point (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (5, 2).
    return {c * s.x, sn * s.x, -sn * s.y, c * s.y, t.x, t.y};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // The empty braces give the identity, so points pass through such an inverse unchanged.
    if (std::fabs(det) < 1e-20f) return {};  // a zero scale has no inverse
    float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation is the inverted linear part applied to (-tx, -ty), so r's first four fields
    // must be set before this.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Layers -------------------------------------------------------------------------------

namespace {
std::array<std::string, Layers::kCount>& layerNames() {
    // Built on first use, so SetName also works from static initializers in other source files.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layers: layer ", layer, " is outside 0..31");
        return;
    }
    layerNames()[layer] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    auto& n = layerNames();
    // With duplicate names the lowest layer wins; unnamed layers never match.
    for (int i = 0; i < kCount; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? layerNames()[layer] : none;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // Each name sets the bit of its layer: with the default names, "Water" and "UI" give 16 | 32 =
    // 48.
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l < 0) Log::Error("Layers: no layer called \"", n, "\" (name it with Layers::SetName)");
        else m |= 1u << l;
    }
    return m;
}

// Node ---------------------------------------------------------------------------------

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() {
    // Children go first, then components, so a component never outlives its node.
    children_.clear();
    components_.clear();
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        Log::Error("Node '", name_, "': layer ", layer, " is outside 0..31");
        return;
    }
    layer_ = layer;
}

Node* Node::parent() const {
    // The scene's root is reported as no parent, which keeps it out of paths and transform chains.
    if (!parent_ || parent_ == scene_->root_.get()) return nullptr;
    return parent_;
}

void Node::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // Without a parent only the root can become active; a detached node stays inactive.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : (this == scene_->root_.get()));
}

void Node::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged state ends the walk here, so a child that is switched off itself shields its
    // whole subtree.
    if (now == activeInHierarchy_) return;
    if (now) Activate();
    else Deactivate();
}

// Hooks run inside these walks and may destroy this very node (DestroyImmediate from an
// OnDisable or a physics exit message): after every call, stop if the node is gone.
void Node::Activate() {
    // The id is copied first because no member may be read once a hook has destroyed the node.
    ObjectId self = Id();
    activeInHierarchy_ = true;
    // Indexes, not iterators: Awake and OnEnable may add components and children.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        // Awake runs once in a component's life, on first activation, even if the component is
        // disabled.
        if (!c->awake_) {
            c->awake_ = true;
            c->Awake();
            if (!Object::Find(self)) return;
        }
        // These conditions are tested after Awake, which may have disabled the component, made it
        // live, deactivated the node or begun destruction.
        if (c->enabled_ && !c->live_ && activeInHierarchy_ && !c->IsDestroying()) scene_->RegisterLive(c);
        if (!Object::Find(self)) return;
    }
    for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) {
        children_[i]->RefreshActive(true);
        if (!Object::Find(self)) return;
    }
}

void Node::Deactivate() {
    ObjectId self = Id();
    // Cleared before any hook runs, so hooks already see the node as inactive.
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Routines are stopped for components that aren't live too, since a disabled one may still
        // own some.
        scene_->routines().StopOwner(c->Id());
        if (c->live_) scene_->UnregisterLive(c);
        if (!Object::Find(self)) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshActive(false);
        if (!Object::Find(self)) return;
    }
}

std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves out before the slot is erased; otherwise erasing it would destroy
            // this node. The caller must keep the result alive.
            std::unique_ptr<Node> self = std::move(*it);
            sib.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    Node* target = newParent ? newParent : scene_->root_.get();
    if (target == parent_) return;
    // IsChildOf counts the node itself, so this also refuses a node as its own parent, and any
    // move of the root.
    if (target->IsChildOf(this)) {
        Log::Error("Node '", name_, "': cannot become a child of its own subtree ('", target->name_, "')");
        return;
    }
    if (&target->scene() != scene_) {
        Log::Error("Node '", name_, "': cannot move to a node of another scene");
        return;
    }
    // The world pose must be read before detaching, because it is computed through the old parent
    // chain.
    Affine2 world = LocalToWorld();
    float worldRot = rotation();
    Vec3 worldPos = position();
    Vec3 worldScale = lossyScale();
    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) return;
    parent_ = target;
    target->children_.push_back(std::move(self));
    if (keepWorld) {
        // Dividing by the new parent's scale keeps the world scale: 2 under a parent of 4 becomes
        // 0.5. A zero parent scale gives 0 rather than a division by zero.
        Vec3 ps = target->lossyScale();
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0};
        localEuler_.z = worldRot - target->rotation();
        (void)world;
        // Needs parent_ to be the new parent already, as the conversion to local goes through it.
        SetPosition(worldPos);
    }
    Touch();
    // Comes last so that hooks see the new parent and pose; they may also destroy this node, so
    // nothing may touch it afterwards.
    RefreshActive(target->activeInHierarchy_);
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) {
        Log::Error("Node '", name_, "': no child at index ", index, " (it has ", children_.size(), ")");
        return nullptr;
    }
    return children_[size_t(index)].get();
}

Node* Node::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "/A//B/" finds the same node as "A/B", and an empty path
        // gives this node.
        if (!part.empty()) n = n->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(n);
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = GetSiblingIndex();
    // The index counts positions after the node is taken out: moving A to 2 in A B C D gives B C A
    // D.
    index = Mathf::Clamp(index, 0, int(sib.size()) - 1);
    std::unique_ptr<Node> self = std::move(sib[size_t(cur)]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

bool Node::IsChildOf(const Node* ancestor) const {
    // Follows parent_ rather than parent(), so the root counts as an ancestor.
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

std::string Node::Path() const {
    std::string p = name_;
    for (const Node* n = parent(); n; n = n->parent()) p = n->name_ + "/" + p;
    return p;
}

Node* Node::AddChild(std::string name) { return scene_->CreateNode(std::move(name), this); }

Affine2 Node::LocalToWorld() const {
    Affine2 local = Affine2::TRS(localPosition_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
    const Node* p = parent();
    // The local transform applies first, then the parent's. Nothing is cached, so the cost grows
    // with depth.
    return p ? p->LocalToWorld() * local : local;
}

Vec3 Node::position() const {
    const Node* p = parent();
    if (!p) return localPosition_;
    Vec3 pp = p->position();
    Vec2 xy = p->LocalToWorld().Apply(localPosition_.xy());
    // Depth only adds up, untouched by scale: under an unrotated parent at (10, 0, 5) with scale
    // 2, local (3, 0, 1) gives (16, 0, 6).
    return {xy.x, xy.y, pp.z + localPosition_.z};
}

void Node::SetPosition(Vec3 world) {
    const Node* p = parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    Vec2 xy = p->LocalToWorld().Inverse().Apply(world.xy());
    SetLocalPosition({xy.x, xy.y, world.z - p->position().z});
}

float Node::rotation() const {
    float r = 0;
    // Angles are summed without wrapping, so 270 under 180 gives 450. Called on the root itself
    // the sum is 0.
    for (const Node* n = this; n && n != scene_->root_.get(); n = n->parent_) r += n->localEuler_.z;
    return r;
}

void Node::SetRotation(float worldDegrees) {
    const Node* p = parent();
    SetLocalRotation(worldDegrees - (p ? p->rotation() : 0.0f));
}

Vec3 Node::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Node* n = this; n && n != scene_->root_.get(); n = n->parent_)
        s = {s.x * n->localScale_.x, s.y * n->localScale_.y, s.z * n->localScale_.z};
    return s;
}

Vec3 Node::TransformPoint(Vec3 local) const {
    Vec2 xy = LocalToWorld().Apply(local.xy());
    return {xy.x, xy.y, position().z + local.z};
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Vec2 xy = LocalToWorld().Inverse().Apply(world.xy());
    return {xy.x, xy.y, world.z - position().z};
}

Component* Node::AttachComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    // Set before Awake so that the hook can already reach its node.
    raw->node_ = this;
    components_.push_back(std::move(c));
    // On an inactive node Awake waits until Activate runs.
    if (activeInHierarchy_) {
        raw->awake_ = true;
        raw->Awake();
        if (raw->enabled_ && !raw->live_ && activeInHierarchy_ && !raw->IsDestroying()) scene_->RegisterLive(raw);
    }
    return raw;
}

bool Node::SendMessage(std::string_view method, const MethodArg& arg) {
    bool any = false;
    // |= does not short-circuit, so every component gets the call even after one has handled it.
    // The index keeps the loop valid if a method adds components.
    for (size_t i = 0; i < components_.size(); ++i) any |= components_[i]->TryCallMethod(method, arg);
    if (!any) Log::Error("Node '", name_, "': no component has a method called \"", method, "\"");
    return any;
}

}  // namespace engine
