// The `Fields` visitor: each component declares its data once,
//     void Fields(FieldVisitor& v) override { Base::Fields(v); v("requirePin", requirePin); }
// and the same declaration serves the content loader, `Instantiate` and debug dumps.
// Supported: bool, int, float, std::string, Vec2, Vec3, Color, enums (as int, see EnumField), Ref<T>,
// asset references, structs with a `Fields` method, and std::vector of all of these.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Node;
class FieldVisitor;

/// A reference field's target check: turns the node a path names into the object the
/// field wants (the node itself, or its first component of the field's type).
struct RefField {
    RefBase& ref;
    Object* (*pick)(Node& node);
    const char* typeName;
};

/// Base of typed asset references (sprites, sounds, controllers...): a path under content/.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    virtual const char* Kind() const = 0;  // "art", "sound", "anim", "prefab", "font"
    const std::string& Path() const { return path_; }
    void SetPath(std::string p) { path_ = std::move(p); OnPathChanged(); }
    bool Empty() const { return path_.empty(); }

protected:
    virtual void OnPathChanged() {}
    std::string path_;
};

/// A list of elements the visitor can size and walk (struct lists, ref lists).
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsRef : std::false_type {};
template <typename T> struct IsRef<Ref<T>> : std::true_type {};
template <typename T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

template <typename T> Object* PickRefTarget(Node& node);
template <typename T> const char* RefTypeName();

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, RefField v) = 0;
    virtual void Field(const char* name, AssetRefBase& v) = 0;
    /// An enum's value, with the enum's type so a visitor can map value names; the others
    /// see a plain int.
    virtual void EnumField(const char* name, int& v, const std::type_info& enumType) {
        (void)enumType;
        Field(name, v);
    }
    /// Element-wise lists and structs: the visitor sizes the list, then walks each element
    /// (an element of a plain list is visited as a field named "").
    virtual void List(const char* name, ListAccess& list) = 0;
    virtual void Struct(const char* name, ListAccess& one) = 0;

    template <typename T> void operator()(const char* name, T& v) { Visit(name, v); }

private:
    template <typename T> class VectorAccess final : public ListAccess {
    public:
        explicit VectorAccess(std::vector<T>& vec) : vec_(vec) {}
        size_t Size() const override { return vec_.size(); }
        void Resize(size_t n) override { vec_.resize(n); }
        void VisitElement(size_t i, FieldVisitor& v) override {
            if constexpr (std::is_same_v<T, bool>) {  // vector<bool> has no references
                bool b = vec_[i];
                v.Visit("", b);
                vec_[i] = b;
            } else if constexpr (HasFields<T>) {
                vec_[i].Fields(v);
            } else {
                v.Visit("", vec_[i]);
            }
        }
    private:
        std::vector<T>& vec_;
    };
    template <typename T> class StructAccess final : public ListAccess {
    public:
        explicit StructAccess(T& s) : s_(s) {}
        size_t Size() const override { return 1; }
        void Resize(size_t) override {}
        void VisitElement(size_t, FieldVisitor& v) override { s_.Fields(v); }
    private:
        T& s_;
    };

public:
    template <typename T> void Visit(const char* name, T& v) {
        if constexpr (std::is_enum_v<T>) {
            int i = int(v);
            EnumField(name, i, typeid(T));
            v = T(i);
        } else if constexpr (IsRef<T>::value) {
            using Target = std::remove_cvref_t<decltype(*v.Get())>;
            Field(name, RefField{v, &PickRefTarget<Target>, RefTypeName<Target>()});
        } else if constexpr (IsVector<T>::value) {
            VectorAccess<typename T::value_type> access(v);
            List(name, access);
        } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
            Field(name, static_cast<AssetRefBase&>(v));
        } else if constexpr (HasFields<T>) {
            StructAccess<T> access(v);
            Struct(name, access);
        } else {
            Field(name, v);
        }
    }
};

}  // namespace engine

#include "engine/core/Node.h"

namespace engine {

template <typename T> Object* PickRefTarget(Node& node) {
    if constexpr (std::is_same_v<T, Node>) return &node;
    else return dynamic_cast<Object*>(node.GetComponent<T>());
}

template <typename T> const char* RefTypeName() {
    if constexpr (std::is_same_v<T, Node>) return "Node";
    else if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
    else return typeid(T).name();
}

}  // namespace engine
