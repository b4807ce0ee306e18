// Components hold the behaviour of nodes. Lifecycle, written down once:
//
//  - `Awake` runs once, the first time the node is active in the hierarchy (when the
//    component is added to an active node, when a loaded or instantiated subtree is
//    attached, or at a later activation). Within a subtree that becomes active, nodes are
//    visited parent first and each component gets Awake and then OnEnable.
//  - `OnEnable` / `OnDisable` run each time the component becomes enabled-and-active or
//    stops being so.
//  - `Start` runs once, before the component's first FixedUpdate or Update, also for
//    components created during a frame (they start on the next frame).
//  - `OnDestroy` runs when a destroy takes effect at the end of the frame, after OnDisable,
//    for components that were awake.
//  - Deactivating a node stops the routines of every component below it; disabling a
//    component does not.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Methods.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Node;
class Scene;
class FieldVisitor;
class Collision2D;
class Collider2D;
struct PointerEvent;

/// Declares the type name and factory of a concrete component class.
#define ENGINE_COMPONENT(T)                                                              \
public:                                                                                  \
    static const char* StaticTypeName() { return #T; }                                   \
    const char* TypeName() const override { return #T; }                                 \
    std::unique_ptr<::engine::Component> CreateSame() const override { return std::make_unique<T>(); }

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const char* TypeName() const = 0;
    /// A default-constructed component of the same class (used by `Instantiate`).
    virtual std::unique_ptr<Component> CreateSame() const = 0;
    /// Declares the serialized fields; overrides call their base first.
    virtual void Fields(FieldVisitor&) {}
    /// The methods callable by name; overrides chain to their base's table.
    virtual const MethodTable* Methods() const { return nullptr; }

    Node& node() const { return *node_; }
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;

    // Routines ---------------------------------------------------------------------------
    /// Runs `r` at once up to its first wait; it belongs to this component from then on.
    RoutineId StartCoroutine(Routine r);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    /// Calls `fn` after `seconds` of scaled time (a routine of this component).
    RoutineId Invoke(std::function<void()> fn, float seconds);
    /// Calls the named method (see `Methods`) after `seconds`.
    RoutineId Invoke(std::string_view method, float seconds);

    /// Calls a method by name; logs an error and returns false when there is none.
    bool CallMethod(std::string_view name, const MethodArg& arg = {});
    /// Like CallMethod but silent when the method does not exist.
    bool TryCallMethod(std::string_view name, const MethodArg& arg = {});

    // Hooks ------------------------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnApplicationFocus(bool) {}

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool live_ = false;          // OnEnable has run and OnDisable not yet
    int32_t liveIndex_ = -1;     // slot in the scene's update list
    bool pendingStart_ = false;
};

}  // namespace engine
