// Every node and component is an Object with a handle {index, generation} in one table.
// `Ref<T>` keeps the handle, never a raw pointer, so a reference to a destroyed object
// reads empty instead of dangling. The table is single-threaded, like all scene code.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    /// True from `Destroy` until the object is freed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    /// The live object behind a handle, or null.
    static Object* Find(ObjectId id);
    /// Live objects in the table (for tests and leak checks).
    static size_t LiveCount();

protected:
    friend class Scene;
    bool destroying_ = false;

private:
    ObjectId id_;
};

/// Untyped weak reference; the loader and `Instantiate` remap these.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : id_(o ? o->Id() : ObjectId{}) {}
    Object* GetObject() const { return Object::Find(id_); }
    ObjectId Id() const { return id_; }
    /// True when it once pointed somewhere (even if that object is gone now).
    bool WasSet() const { return bool(id_); }
    void Reset() { id_ = {}; }
    void SetObject(const Object* o) { id_ = o ? o->Id() : ObjectId{}; }

protected:
    ObjectId id_;
};

/// Weak reference to a node or component: reads null once the target is destroyed.
template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : RefBase(AsObject(p)) {}
    T* Get() const {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(GetObject());
        else return dynamic_cast<T*>(GetObject());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    Ref& operator=(const T* p) { SetObject(AsObject(p)); return *this; }

private:
    static const Object* AsObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) return p;
        else return dynamic_cast<const Object*>(p);  // interfaces implemented by components
    }
};

}  // namespace engine
