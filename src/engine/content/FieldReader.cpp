// The JSON side of the `Fields` visitor. A component's JSON object is matched against the
// names its Fields method declares; whatever is left over is a typo and is reported, so a
// misspelt field never passes silently. Lists and structs nest frames: an element of a
// plain list is read as the field named "".
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/content/LoadState.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

bool ReadVec(const Json& v, float* out, int minCount, int maxCount, int& count, std::string& error) {
    auto expected = [&] {
        error = minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                     : "expected a list of " + std::to_string(minCount) + " to " +
                                           std::to_string(maxCount) + " numbers";
        if (maxCount >= 2) error += " ([x, y" + std::string(maxCount >= 3 ? ", z]" : "]") + " or {\"x\":..., \"y\":...})";
        error += std::string(", got ") + JsonKind(v);
    };
    if (v.is_object()) {
        static const char* const kNames[] = {"x", "y", "z", "w"};
        count = 0;
        for (auto it = v.begin(); it != v.end(); ++it) {
            int k = -1;
            for (int i = 0; i < maxCount && i < 4; ++i)
                if (it.key() == kNames[i]) k = i;
            if (k < 0 || !it.value().is_number()) {
                expected();
                return false;
            }
            out[k] = it.value().get<float>();
            count = std::max(count, k + 1);
        }
        if (count < minCount) {
            expected();
            return false;
        }
    } else if (v.is_array()) {
        if (int(v.size()) < minCount || int(v.size()) > maxCount) {
            expected();
            return false;
        }
        count = int(v.size());
        for (int i = 0; i < count; ++i) {
            if (!v[size_t(i)].is_number()) {
                expected();
                return false;
            }
            out[i] = v[size_t(i)].get<float>();
        }
    } else {
        expected();
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(out[i])) {
            error = "expected finite numbers";
            return false;
        }
    return true;
}

bool ReadColor(const Json& v, Color& out, std::string& error) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        bool ok = s.size() == 7 || s.size() == 9;
        ok = ok && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
        if (ok) {
            auto byte = [&](size_t i) { return float(hex(s[i]) * 16 + hex(s[i + 1])) / 255.0f; };
            out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return true;
        }
        error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s.substr(0, 40) + "\"";
        return false;
    }
    float c[4] = {1, 1, 1, 1};
    int n = 0;
    if (!v.is_array() || !ReadVec(v, c, 3, 4, n, error)) {
        error = std::string("expected a colour \"#rrggbb\" or a list [r, g, b, a] of 0..1, got ") + JsonKind(v);
        return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

namespace {

class FieldReader final : public FieldVisitor {
public:
    FieldReader(LoadState& state, Scope& scope, Component& owner, const Json& object, const std::string& pointer)
        : state_(state), scope_(scope), owner_(owner) {
        frames_.push_back({&object, pointer, false, {}});
    }

    // Reports the keys of the component's object that no field claimed.
    void Finish() { ReportUnknown(frames_.back(), "this component", {"type", "enabled"}); }

    void Field(const char* name, bool& v) override {
        std::string p;
        if (const Json* j = Lookup(name, p)) {
            if (j->is_boolean()) v = j->get<bool>();
            else Problem(p, std::string("expected true or false, got ") + JsonKind(*j));
        }
    }
    void Field(const char* name, int& v) override {
        std::string p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        double d = j->is_number() ? j->get<double>() : 0.5;
        if (j->is_number() && std::isfinite(d) && d == std::floor(d) && d >= double(std::numeric_limits<int>::min()) &&
            d <= double(std::numeric_limits<int>::max()))
            v = int(d);
        else Problem(p, std::string("expected a whole number, got ") + Shown(*j));
    }
    void Field(const char* name, float& v) override {
        std::string p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        if (j->is_number() && std::isfinite(j->get<double>())) v = j->get<float>();
        else Problem(p, std::string("expected a number, got ") + Shown(*j));
    }
    void Field(const char* name, std::string& v) override {
        std::string p;
        if (const Json* j = Lookup(name, p)) {
            if (j->is_string()) v = j->get<std::string>();
            else Problem(p, std::string("expected a string, got ") + JsonKind(*j));
        }
    }
    void Field(const char* name, Vec2& v) override {
        std::string p, err;
        const Json* j = Lookup(name, p);
        float c[2] = {v.x, v.y};
        int n = 0;
        if (j && ReadVec(*j, c, 2, 2, n, err)) v = {c[0], c[1]};
        else if (j) Problem(p, err);
    }
    void Field(const char* name, Vec3& v) override {
        std::string p, err;
        const Json* j = Lookup(name, p);
        float c[3] = {v.x, v.y, v.z};
        int n = 0;
        if (j && ReadVec(*j, c, 2, 3, n, err)) v = {c[0], c[1], n == 3 ? c[2] : 0.0f};
        else if (j) Problem(p, err);
    }
    void Field(const char* name, Color& v) override {
        std::string p, err;
        const Json* j = Lookup(name, p);
        if (j && !ReadColor(*j, v, err)) Problem(p, err);
    }
    void Field(const char* name, RefField v) override {
        std::string p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        state_.Supersede(&v.ref);
        if (j->is_null() || (j->is_string() && j->get_ref<const std::string&>().empty())) {
            v.ref.Reset();
            return;
        }
        if (!j->is_string() && !j->is_object()) {
            Problem(p, std::string("expected a reference to a ") + v.typeName +
                           " (a path \"Dynamic/Ball\", {\"id\": \"...\"} or null), got " + JsonKind(*j));
            return;
        }
        scope_.pending.push_back({&v.ref, v.pick, v.typeName, &owner_.node(), *j, p});
    }
    void Field(const char* name, AssetRefBase& v) override {
        std::string p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        if (j->is_null()) {
            v.SetPath("");
            return;
        }
        if (!j->is_string()) {
            Problem(p, std::string("expected the path of a ") + v.Kind() + " asset under content/, got " + JsonKind(*j));
            return;
        }
        std::string path = j->get<std::string>();
        if (!path.empty()) {
            std::string why;
            if (!state_.loader.CheckAssetPath(path, why)) {
                Problem(p, std::string("missing ") + v.Kind() + " asset \"" + path + "\": " + why);
                return;
            }
        }
        v.SetPath(path);
    }
    void List(const char* name, ListAccess& list) override {
        std::string p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        if (!j->is_array()) {
            Problem(p, std::string("expected a list, got ") + JsonKind(*j));
            return;
        }
        if (j->size() > kMaxListSize) {
            Problem(p, "a list of more than " + std::to_string(kMaxListSize) + " elements");
            return;
        }
        // References held by the old elements are being replaced: forget them.
        RefCollector old(state_);
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, old);
        list.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            frames_.push_back({&(*j)[i], JsonPointerAppend(p, i), true, {}});
            list.VisitElement(i, *this);
            if (!frames_.back().names.empty()) ReportUnknown(frames_.back(), "the element", {});
            frames_.pop_back();
        }
    }
    void Struct(const char* name, ListAccess& one) override {
        std::string p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        if (!j->is_object()) {
            Problem(p, std::string("expected an object, got ") + JsonKind(*j));
            return;
        }
        frames_.push_back({j, p, false, {}});
        one.VisitElement(0, *this);
        ReportUnknown(frames_.back(), ("\"" + std::string(name) + "\"").c_str(), {});
        frames_.pop_back();
    }

private:
    static constexpr size_t kMaxListSize = 100000;

    struct Frame {
        const Json* value;
        std::string pointer;
        bool element;                    // an element of a list: "" names the value itself
        std::vector<std::string> names;  // field names asked for in this object
        bool complained = false;
    };

    // Collects the references of elements about to be replaced.
    class RefCollector final : public FieldVisitor {
    public:
        explicit RefCollector(LoadState& s) : s_(s) {}
        void Field(const char*, bool&) override {}
        void Field(const char*, int&) override {}
        void Field(const char*, float&) override {}
        void Field(const char*, std::string&) override {}
        void Field(const char*, Vec2&) override {}
        void Field(const char*, Vec3&) override {}
        void Field(const char*, Color&) override {}
        void Field(const char*, RefField v) override { s_.Supersede(&v.ref); }
        void Field(const char*, AssetRefBase&) override {}
        void List(const char*, ListAccess& l) override {
            for (size_t i = 0; i < l.Size(); ++i) l.VisitElement(i, *this);
        }
        void Struct(const char*, ListAccess& one) override { one.VisitElement(0, *this); }

    private:
        LoadState& s_;
    };

    const Json* Lookup(const char* name, std::string& pointer) {
        Frame& f = frames_.back();
        if (f.element && name[0] == '\0') {
            pointer = f.pointer;
            return f.value;
        }
        f.names.emplace_back(name);
        if (!f.value->is_object()) {
            if (!f.complained) Problem(f.pointer, std::string("expected an object, got ") + JsonKind(*f.value));
            f.complained = true;
            return nullptr;
        }
        auto it = f.value->find(name);
        if (it == f.value->end()) return nullptr;
        pointer = JsonPointerAppend(f.pointer, std::string(name));
        return &*it;
    }

    void ReportUnknown(const Frame& f, const char* what, std::initializer_list<const char*> allowed) {
        if (!f.value->is_object()) return;
        for (auto it = f.value->begin(); it != f.value->end(); ++it) {
            const std::string& k = it.key();
            bool known = false;
            for (const char* a : allowed) known |= k == a;
            for (const std::string& n : f.names) known |= k == n;
            if (known) continue;
            std::string list;
            for (const std::string& n : f.names) {
                if (n.empty() || list.find("\"" + n + "\"") != std::string::npos) continue;
                list += (list.empty() ? "" : ", ") + ("\"" + n + "\"");
            }
            Problem(JsonPointerAppend(f.pointer, k),
                    "unknown field \"" + k + "\" of " + what + " (expected one of: " + (list.empty() ? "none" : list) + ")");
        }
    }

    static std::string Shown(const Json& v) {
        if (v.is_number()) return v.dump();
        return JsonKind(v);
    }

    void Problem(const std::string& pointer, std::string message) {
        state_.Problem(scope_, pointer, owner_.TypeName() + std::string(": ") + message);
    }

    LoadState& state_;
    Scope& scope_;
    Component& owner_;
    std::vector<Frame> frames_;
};

}  // namespace

void ReadComponentFields(LoadState& state, Scope& scope, Component& component, const Json& object,
                         const std::string& pointer) {
    FieldReader r(state, scope, component, object, pointer);
    component.Fields(r);
    r.Finish();
}

}  // namespace engine
