// A node of the scene tree: name, tag, layer, activity, transform, children and components.
// Parents own their children and nodes own their components. The world transform is derived
// from the local ones on demand (2D: x/y position, z rotation in degrees, x/y scale; z depth
// adds up).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;

/// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const;
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
};

/// Named layers 0..31 (the physics matrix and the swipe's mask use them).
class Layers {
public:
    static constexpr int kCount = 32;
    static void SetName(int layer, std::string name);
    /// The layer called `name`, or -1.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    /// Bit mask of the named layers (unknown names are logged and skipped).
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

class Node final : public Object {
public:
    Node(Scene& scene, std::string name);
    ~Node() override;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // Activity ---------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // Hierarchy --------------------------------------------------------------------------
    /// The parent, or null for a top-level node.
    Node* parent() const;
    /// Moves under `parent` (null: top level) at the end of its children. With `keepWorld`
    /// the world pose stays as it was; otherwise the local values stay.
    void SetParent(Node* parent, bool keepWorld = true);
    int ChildCount() const { return int(children_.size()); }
    /// The child at `index`, or null (logged) when out of range.
    Node* GetChild(int index) const;
    /// The first direct child called `name`, or null.
    Node* FindChild(std::string_view name) const;
    /// Follows a path of child names ("Dynamic/Ball"), or null.
    Node* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Node* ancestor) const;  // true for itself too
    /// Path of names from the top level ("Canvas/Panel/Button").
    std::string Path() const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    /// Creates a child node (active).
    Node* AddChild(std::string name);

    // Transform --------------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; Touch(); }
    /// Local z rotation in degrees.
    float localRotation() const { return localEuler_.z; }
    void SetLocalRotation(float degrees) { localEuler_.z = degrees; Touch(); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    /// World z rotation in degrees (sum of the chain, not wrapped).
    float rotation() const;
    void SetRotation(float worldDegrees);
    /// Product of the scales of the chain.
    Vec3 lossyScale() const;
    Affine2 LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformVector(Vec2 local) const { return LocalToWorld().ApplyVector(local); }
    /// Bumped on every change of this node's local transform or parent (not ancestors').
    uint32_t transformVersion() const { return transformVersion_; }
    void Translate(Vec3 d) { SetLocalPosition(localPosition_ + d); }

    // Components -------------------------------------------------------------------------
    template <typename T, typename... A> T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Takes ownership; runs Awake/OnEnable at once when the node is active.
    Component* AttachComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// Depth first from this node; inactive nodes are skipped unless asked for.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// This node first, then its ancestors.
    template <typename T> T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent())
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Calls the named method on every component that has it; logs when none does.
    bool SendMessage(std::string_view method, const MethodArg& arg = {});

private:
    friend class Scene;
    friend class Component;
    void Touch() { ++transformVersion_; }
    void RefreshActive(bool parentActive);
    void Activate();
    void Deactivate();
    std::unique_ptr<Node> DetachFromParent();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    uint32_t transformVersion_ = 0;
};

template <typename T> T* Component::GetComponent() const { return node_->GetComponent<T>(); }

}  // namespace engine
