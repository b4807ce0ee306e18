// The JSON side of the `Fields` visitor. A component's JSON object is matched against the
// names its Fields method declares; whatever is left over is a typo and is reported, so a
// misspelt field never passes silently. Lists and structs nest frames: an element of a
// plain list is read as the field named "".
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/content/EnumNames.h"
#include "engine/content/LoadState.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

// Reads a vector from a list or from an object with the keys x, y, z, w. Values go into `out` as
// they are met, so a failure can leave it half written: callers pass a scratch array and copy it
// only on success. `count` tells how many components the value covers.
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
            // A key beyond `maxCount` counts as unknown, so "z" in a two-component vector is an
            // error and is not dropped silently.
            if (k < 0 || !it.value().is_number()) {
                expected();
                return false;
            }
            out[k] = it.value().get<float>();
            // The highest component present sets the count. With a minimum of 2, {"y": 5} counts
            // as 2 and passes, leaving x as the caller preset it, while {"x": 5} counts as 1 and
            // fails.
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
    // Tested after the narrowing to float: 1e300 is a finite double but becomes infinite as a
    // float.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(out[i])) {
            error = "expected finite numbers";
            return false;
        }
    return true;
}

// Reads "#rrggbb", "#rrggbbaa" or a list of three or four numbers. `out` is written only on
// success, so callers may pass the field itself.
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
        // The length test comes first, so an empty string never has its first character read.
        ok = ok && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
        if (ok) {
            // Two hex digits make one channel: "#ff8000" gives 255/255 = 1, 128/255 = about 0.5
            // and 0, with alpha 1 because there is no fourth pair.
            auto byte = [&](size_t i) { return float(hex(s[i]) * 16 + hex(s[i + 1])) / 255.0f; };
            out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return true;
        }
        error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s.substr(0, 40) + "\"";
        return false;
    }
    // The preset alpha makes a three-number list opaque.
    float c[4] = {1, 1, 1, 1};
    int n = 0;
    // Objects are kept out here, since ReadVec would accept x, y, z keys. Its own message is
    // replaced by one that speaks of colours.
    if (!v.is_array() || !ReadVec(v, c, 3, 4, n, error)) {
        error = std::string("expected a colour \"#rrggbb\" or a list [r, g, b, a] of 0..1, got ") + JsonKind(v);
        return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

namespace {

// Fills one component from its JSON object. A Field call looks its name up in the innermost frame,
// converts the value and stores it; an absent key or a value of the wrong kind leaves the field as
// it was, the latter with a problem reported. Reading goes on after a problem, so one pass can
// report several.
class FieldReader final : public FieldVisitor {
public:
    FieldReader(LoadState& state, Scope& scope, Component& owner, const Json& object, const std::string& pointer,
                bool overriding)
        : state_(state), scope_(scope), owner_(owner), overriding_(overriding) {
        // The root frame gets its pointer at once and is marked as built. Its default `at` refers
        // to frame 0, which is itself, so spelling the pointer out later would recurse without
        // end.
        frames_.emplace_back(&object, Where{}, 0, false);
        frames_.back().pointer = pointer;
        frames_.back().built = true;
    }

    // Reports the keys of the component's object that no field claimed.
    void Finish() { ReportUnknown(0, "this component", {"type", "enabled"}); }

    void Field(const char* name, bool& v) override {
        Where p;
        if (const Json* j = Lookup(name, p)) {
            if (j->is_boolean()) v = j->get<bool>();
            else Problem(Str(p), std::string("expected true or false, got ") + JsonKind(*j));
        }
    }
    void Field(const char* name, int& v) override {
        Where p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        // Going through double accepts 3.0 as 3 and rejects 3.5, and lets the range be tested
        // before the cast, which is undefined for values an int cannot hold. The 0.5 is only a
        // filler for values that are not numbers.
        double d = j->is_number() ? j->get<double>() : 0.5;
        if (j->is_number() && std::isfinite(d) && d == std::floor(d) && d >= double(std::numeric_limits<int>::min()) &&
            d <= double(std::numeric_limits<int>::max()))
            v = int(d);
        else Problem(Str(p), std::string("expected a whole number, got ") + Shown(*j));
    }
    void EnumField(const char* name, int& v, const std::type_info& type) override {
        const std::vector<EnumValueName>* names = FindEnumNames(type);
        // Enums without names are read as plain whole numbers. This comes before Lookup because
        // Field does its own.
        if (!names) return Field(name, v);
        Where p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        // Both "Static" and 2 store 2 for a body type. A number must be written as an integer
        // here: 2.0 is refused, although a plain int field takes it.
        for (const EnumValueName& n : *names)
            if ((j->is_string() && j->get_ref<const std::string&>() == n.name) ||
                (j->is_number_integer() && j->get<long long>() == n.value)) {
                v = n.value;
                return;
            }
        std::string list;
        for (const EnumValueName& n : *names)
            list += (list.empty() ? "\"" : ", \"") + n.name + "\" (" + std::to_string(n.value) + ")";
        std::string got = j->is_string() ? "\"" + j->get<std::string>().substr(0, 40) + "\"" : Shown(*j);
        Problem(Str(p), "expected one of " + list + " (a name or its number), got " + got);
    }
    void Field(const char* name, float& v) override {
        Where p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        if (j->is_number() && std::isfinite(j->get<double>())) v = j->get<float>();
        else Problem(Str(p), std::string("expected a number, got ") + Shown(*j));
    }
    void Field(const char* name, std::string& v) override {
        Where p;
        if (const Json* j = Lookup(name, p)) {
            if (j->is_string()) v = j->get<std::string>();
            else Problem(Str(p), std::string("expected a string, got ") + JsonKind(*j));
        }
    }
    void Field(const char* name, Vec2& v) override {
        Where p;
        std::string err;
        const Json* j = Lookup(name, p);
        // Preset with the current value, so an object that names only y keeps x.
        float c[2] = {v.x, v.y};
        int n = 0;
        if (j && ReadVec(*j, c, 2, 2, n, err)) v = {c[0], c[1]};
        else if (j) Problem(Str(p), err);
    }
    void Field(const char* name, Vec3& v) override {
        Where p;
        std::string err;
        const Json* j = Lookup(name, p);
        float c[3] = {v.x, v.y, v.z};
        int n = 0;
        // Two components set z to 0 and do not keep the old z.
        if (j && ReadVec(*j, c, 2, 3, n, err)) v = {c[0], c[1], n == 3 ? c[2] : 0.0f};
        else if (j) Problem(Str(p), err);
    }
    void Field(const char* name, Color& v) override {
        Where p;
        std::string err;
        const Json* j = Lookup(name, p);
        if (j && !ReadColor(*j, v, err)) Problem(Str(p), err);
    }
    void Field(const char* name, RefField v) override {
        Where p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        // Done before the value is looked at, so null, an empty string or a value of the wrong
        // kind also supersedes what was read earlier for this reference.
        if (overriding_) state_.Supersede(&v.ref);
        if (j->is_null() || (j->is_string() && j->get_ref<const std::string&>().empty())) {
            v.ref.Reset();
            return;
        }
        if (!j->is_string() && !j->is_object()) {
            Problem(Str(p), std::string("expected a reference to a ") + v.typeName +
                           " (a path \"Parent/Child\", {\"id\": \"...\"} or null), got " + JsonKind(*j));
            return;
        }
        // The reference is not resolved here but queued in the scope. The entry holds the address
        // of the field's reference, so the field must not move while the entry is pending. The
        // pointer is spelled out now because the frames it is built from are gone once this
        // component is read.
        scope_.pending.push_back({&v.ref, v.pick, v.typeName, &owner_.node(), *j, Str(p)});
    }
    void Field(const char* name, AssetRefBase& v) override {
        Where p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        if (j->is_null()) {
            v.SetPath("");
            return;
        }
        if (!j->is_string()) {
            Problem(Str(p), std::string("expected the path of a ") + v.Kind() + " asset under content/, got " + JsonKind(*j));
            return;
        }
        std::string path = j->get<std::string>();
        // An empty path clears the asset, as null does, and is not checked. Any other path is
        // checked before it is stored, so a missing asset leaves the old path in place.
        if (!path.empty()) {
            std::string why;
            if (!state_.loader.CheckAssetPath(path, why)) {
                Problem(Str(p), std::string("missing ") + v.Kind() + " asset \"" + path + "\": " + why);
                return;
            }
        }
        v.SetPath(path);
    }
    void List(const char* name, ListAccess& list) override {
        Where p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        if (!j->is_array()) {
            Problem(Str(p), std::string("expected a list, got ") + JsonKind(*j));
            return;
        }
        // Checked before Resize, so an oversized list does not make the component allocate its
        // elements.
        if (j->size() > kMaxListSize) {
            Problem(Str(p), "a list of more than " + std::to_string(kMaxListSize) + " elements");
            return;
        }
        // References held by the old elements are being replaced: forget them.
        if (overriding_) {
            // Has to run before Resize, which may move or destroy the elements: references are
            // superseded by their address, and those addresses must still be the old ones.
            RefCollector old(state_);
            for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, old);
        }
        list.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            // Each element gets its own frame for the time of its visit. For "points": [[0, 1],
            // [2, 3]] the second frame holds [2, 3] with index 1, and a field named "" reads that
            // value whole.
            frames_.emplace_back(&(*j)[i], p, i, true);
            list.VisitElement(i, *this);
            // No names means the element was read as one value through "". Its keys are then not
            // fields: without this test the x and y of a vector written as an object would be
            // reported as unknown.
            if (!frames_.back().names.empty()) ReportUnknown(frames_.size() - 1, "the element", {});
            frames_.pop_back();
        }
    }
    void Struct(const char* name, ListAccess& one) override {
        Where p;
        const Json* j = Lookup(name, p);
        if (!j) return;
        if (!j->is_object()) {
            Problem(Str(p), std::string("expected an object, got ") + JsonKind(*j));
            return;
        }
        // Not an element, so the frame's pointer is that of the field itself, with no index added.
        frames_.emplace_back(j, p, 0, false);
        one.VisitElement(0, *this);
        ReportUnknown(frames_.size() - 1, ("\"" + std::string(name) + "\"").c_str(), {});
        frames_.pop_back();
    }

private:
    static constexpr size_t kMaxListSize = 100000;

    // Where a value is: a field of frame `frame` (or the frame's value itself). Pointers
    // are only spelled out when a problem needs one.
    struct Where {
        // An index and not a pointer, because frames_ may move its frames when a nested list or
        // struct adds one.
        size_t frame = 0;
        const char* key = nullptr;  // null: the frame's own value
    };

    struct Frame {
        Frame(const Json* v, Where w, size_t i, bool e) : value(v), at(w), index(i), element(e) {}
        const Json* value;
        Where at;                        // where this frame's value sits in its parent
        size_t index;                    // for list elements
        bool element;                    // an element of a list: "" names the value itself
        // Only the pointers are kept, so a name has to outlive its frame; string literals do.
        std::vector<const char*> names;  // field names asked for in this object
        size_t found = 0;                // of them, present in the object
        // Set after the first "expected an object", so an element of the wrong kind is reported
        // once and not once per field.
        bool complained = false;
        bool built = false;
        std::string pointer;             // spelled out on first need
    };

    // Collects the references of elements about to be replaced.
    class RefCollector final : public FieldVisitor {
    public:
        // Reads no JSON: it walks the current elements and passes each reference on to Supersede,
        // going down into nested lists and structs so that references deeper inside are found too.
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

    // Spells out a frame's pointer on first need and caches it. It calls Str for the parent, which
    // calls back here, until a built frame is reached; frame 0 always is one. For element 1 of
    // "points" in a component at "/components/2", the parent gives "/components/2/points" and the
    // index makes it "/components/2/points/1".
    const std::string& PointerOf(size_t i) {
        Frame& f = frames_[i];
        if (!f.built) {
            std::string parent = Str(f.at);
            f.pointer = f.element ? JsonPointerAppend(parent, f.index) : parent;
            f.built = true;
        }
        return frames_[i].pointer;
    }
    std::string Str(const Where& w) {
        const std::string& base = PointerOf(w.frame);
        return w.key ? JsonPointerAppend(base, std::string(w.key)) : base;
    }

    // Finds a field's value in the innermost frame, or returns null when there is nothing to read.
    // `where` is set only along with a value. The name is recorded even when its key is absent,
    // because ReportUnknown offers the recorded names as the expected ones.
    const Json* Lookup(const char* name, Where& where) {
        size_t fi = frames_.size() - 1;
        Frame& f = frames_[fi];
        if (f.element && name[0] == '\0') {
            where = {fi, nullptr};
            return f.value;
        }
        f.names.push_back(name);
        if (!f.value->is_object()) {
            if (!f.complained) Problem(PointerOf(fi), std::string("expected an object, got ") + JsonKind(*f.value));
            frames_[fi].complained = true;
            return nullptr;
        }
        auto it = f.value->find(name);
        if (it == f.value->end()) return nullptr;
        bool again = false;  // a name declared twice claims its key once
        // `found` is later compared with the size of the object. If a twice-declared "mass"
        // counted twice, {"mass": 1, "mas": 2} would reach 2 of 2 and the misspelt key would go
        // unreported.
        for (size_t i = 0; i + 1 < f.names.size() && !again; ++i) again = std::strcmp(f.names[i], name) == 0;
        if (!again) ++f.found;
        where = {fi, name};
        return &*it;
    }

    // Reports the keys of a frame's object that are neither declared nor in `allowed`. It must run
    // after the visit, when the names are complete, and before the frame is popped.
    void ReportUnknown(size_t fi, const char* what, std::initializer_list<const char*> allowed) {
        const Frame& f = frames_[fi];
        if (!f.value->is_object()) return;
        // Every key claimed: nothing to report.
        size_t claimed = f.found;
        // Adds 1 for each allowed key that is present. An object with "type" and two declared
        // fields gives 2 + 1 = 3, its size, and the key-by-key search is skipped.
        for (const char* a : allowed) claimed += f.value->contains(a);
        if (claimed == f.value->size()) return;
        for (auto it = f.value->begin(); it != f.value->end(); ++it) {
            const std::string& k = it.key();
            bool known = false;
            for (const char* a : allowed) known |= k == a;
            for (const char* n : f.names) known |= k == n;
            if (known) continue;
            std::string list;
            for (const char* n : f.names) {
                std::string quoted = "\"" + std::string(n) + "\"";
                // Leaves out the empty name and repeats. Searching with the quotes keeps "mass"
                // from being taken as listed when only "massScale" is.
                if (!*n || list.find(quoted) != std::string::npos) continue;
                list += (list.empty() ? "" : ", ") + quoted;
            }
            Problem(JsonPointerAppend(PointerOf(fi), k),
                    "unknown field \"" + k + "\" of " + what + " (expected one of: " + (list.empty() ? "none" : list) + ")");
        }
    }

    // Numbers are shown by value, since the kind alone would not tell why 3.5 was refused.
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
    bool overriding_;
    std::vector<Frame> frames_;
};

}  // namespace

void ReadComponentFields(LoadState& state, Scope& scope, Component& component, const Json& object,
                         const std::string& pointer, bool overriding) {
    // The reader serves one component and keeps references to all it is given. Finish comes after
    // Fields, because a key can only be called unknown once every field has been asked for. With
    // `overriding`, references read earlier are superseded as their fields are met again.
    FieldReader r(state, scope, component, object, pointer, overriding);
    component.Fields(r);
    r.Finish();
}

}  // namespace engine
