// What a level builder reads its settings with, and how it hands on the components it
// makes. Builders live with whoever owns what they build: the engine's generic ones beside
// the loader, the game's own in the game (registered through ContentRules).
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ReadValue.h"
#include "engine/core/Math.h"

namespace engine {

/// Reads a builder's parameters; whatever is left over is reported as unknown by Finish.
class BuilderArgs {
public:
    BuilderArgs(BuildContext& ctx, const Json& in, const std::string& ptr) : ctx_(ctx), in_(in), ptr_(ptr) {}

    std::string P(const char* key) const { return JsonPointerAppend(ptr_, std::string(key)); }
    const Json* Raw(const char* key) {
        used_.emplace_back(key);
        auto it = in_.find(key);
        return it == in_.end() ? nullptr : &*it;
    }
    void Float(const char* key, float& out, float lo, float hi) {
        const Json* v = Raw(key);
        if (!v) return;
        if (v->is_number() && v->get<double>() >= lo && v->get<double>() <= hi) out = v->get<float>();
        else ctx_.Problem(P(key), "expected a number from " + Num(lo) + " to " + Num(hi) + ", got " + Shown(*v));
    }
    void Int(const char* key, int& out, int lo, int hi) {
        const Json* v = Raw(key);
        if (!v) return;
        if (v->is_number_integer() && v->get<long long>() >= lo && v->get<long long>() <= hi) out = v->get<int>();
        else ctx_.Problem(P(key), "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                      ", got " + Shown(*v));
    }
    /// An enum setting: a value name or its number (the index in `names`).
    void Enum(const char* key, int& out, std::initializer_list<const char*> names) {
        const Json* v = Raw(key);
        if (!v) return;
        int i = 0;
        for (const char* n : names) {
            if ((v->is_string() && v->get_ref<const std::string&>() == n) || (v->is_number_integer() && v->get<long long>() == i)) {
                out = i;
                return;
            }
            ++i;
        }
        std::string list;
        i = 0;
        for (const char* n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\" (" + std::to_string(i++) + ")";
        ctx_.Problem(P(key), "expected one of " + list + " (a name or its number), got " +
                                 (v->is_string() ? "\"" + v->get<std::string>().substr(0, 40) + "\"" : Shown(*v)));
    }
    void Bool(const char* key, bool& out) {
        const Json* v = Raw(key);
        if (!v) return;
        if (v->is_boolean()) out = v->get<bool>();
        else ctx_.Problem(P(key), std::string("expected true or false, got ") + JsonKind(*v));
    }
    void Point(const char* key, Vec2& out) {
        const Json* v = Raw(key);
        if (!v) return;
        float c[2];
        int n = 0;
        std::string err;
        if (ReadVec(*v, c, 2, 2, n, err)) out = {c[0], c[1]};
        else ctx_.Problem(P(key), err);
    }
    /// A list of `min` to `max` points ([x, y] or [x, y, z]).
    void Points(const char* key, std::vector<Vec3>& out, size_t min, size_t max) {
        const Json* v = Raw(key);
        if (!v) return;
        if (!v->is_array() || v->size() < min) {
            ctx_.Problem(P(key), "expected a list of at least " + std::to_string(min) + " points [x, y], got " + Shown(*v));
            return;
        }
        if (v->size() > max) {
            ctx_.Problem(P(key), "expected at most " + std::to_string(max) + " points, got " + std::to_string(v->size()));
            return;
        }
        std::vector<Vec3> pts;
        for (size_t i = 0; i < v->size(); ++i) {
            float c[3] = {0, 0, 0};
            int n = 0;
            std::string err;
            if (!ReadVec((*v)[i], c, 2, 3, n, err)) {
                ctx_.Problem(JsonPointerAppend(P(key), i), err);
                return;
            }
            pts.push_back({c[0], c[1], c[2]});
        }
        out = std::move(pts);
    }
    void String(const char* key, std::string& out) {
        const Json* v = Raw(key);
        if (!v) return;
        if (v->is_string()) out = v->get<std::string>();
        else ctx_.Problem(P(key), std::string("expected a string, got ") + JsonKind(*v));
    }
    /// A reference ("path", {"id": ...}), kept as JSON for the generated field.
    Json Ref(const char* key, bool fromChild) {
        const Json* v = Raw(key);
        if (!v || v->is_null() || (v->is_string() && v->get_ref<const std::string&>().empty())) return nullptr;
        Json r;
        if (v->is_string()) {
            std::string path = v->get<std::string>();
            // A path relative to the builder node, seen from one of its children.
            bool relative = path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
            if (relative && fromChild) path = "../" + path;
            r = Json{{"path", path}};
        } else if (v->is_object()) {
            r = *v;
            if (fromChild)
                if (auto p = r.find("path"); p != r.end() && p->is_string()) {
                    std::string path = p->get<std::string>();
                    if (path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0)
                        *p = "../" + path;
                }
        } else {
            ctx_.Problem(P(key), std::string("expected a reference (a path or {\"id\": ...}), got ") + JsonKind(*v));
            return nullptr;
        }
        r["$at"] = P(key);
        return r;
    }

    /// Copies the plain node keys to `out` and reports keys nobody read.
    void Finish(Json& out) {
        for (auto it = in_.begin(); it != in_.end(); ++it) {
            const std::string& k = it.key();
            bool node = false;
            for (const char* n : kNodeKeys) node |= k == n;
            if (node) {
                out[k] = it.value();
                continue;
            }
            bool known = k == "builder";
            for (const std::string& u : used_) known |= k == u;
            if (known) continue;
            std::string list;
            for (const std::string& u : used_) list += (list.empty() ? "\"" : ", \"") + u + "\"";
            ctx_.Problem(JsonPointerAppend(ptr_, k), "unknown key \"" + k + "\" of the " + in_.value("builder", std::string()) +
                                                          " builder (expected node keys or one of: " + list + ")");
        }
        if (!out.contains("$at")) out["$at"] = ptr_;
    }

    /// No upper limit, for Float.
    static constexpr float kAny = std::numeric_limits<float>::max();

    BuildContext& ctx() { return ctx_; }
    const std::string& ptr() const { return ptr_; }

private:
    // The keys every builder hands on to the node it makes.
    static constexpr const char* kNodeKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "id",
                                                "components", "children", "overrides", "$at"};

    static std::string Num(float f) {
        if (f >= 1e30f) return "any";
        std::string s = std::to_string(f);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    static std::string Shown(const Json& v) { return v.is_number() ? v.dump() : JsonKind(v); }

    BuildContext& ctx_;
    const Json& in_;
    std::string ptr_;
    std::vector<std::string> used_;
};

/// Appends generated components after the author's, whose pointers stay those of the file.
void AppendComponents(Json& out, Json generated);

/// Like AppendComponents, but an author's entry of a generated type takes the generated
/// fields it does not set itself, so the node keeps one body and one collider (a second
/// body would leave the collider on one and the node moved by the other). A field given
/// both as a builder setting and in the entry is reported: one of them would be ignored.
void MergeComponents(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out, Json generated);

}  // namespace engine
