/*
 * Turns content JSON into node trees, all or nothing. LoadParsed sets up a LoadState and has
 * NodeReader build the tree under the scene's staging node, resolve its references and run the
 * checks; Finish then either moves the tree to its parent or destroys it. Each file, prefabs
 * included, has its own Scope of ids and pending references, so names in one file do not leak into
 * another. Problems from all of this land in the loader's one list, and a load judges itself by
 * what was added since it began. Levels inside a scene are loads of their own, whose failures are
 * deliberately not counted against the scene.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>

#include "engine/content/LevelBuilders.h"
#include "engine/content/LoadState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

// The root is depth 0 and depth 64 is still built. Expanding a builder or a prefab costs one level
// by itself, even before its children.
constexpr int kMaxDepth = 64;        // nodes inside nodes, prefabs and builders included
// Counts the prefab files open at once: with 16 on the stack, a seventeenth is refused.
constexpr size_t kMaxPrefabNesting = 16;
// Nodes one load may build, prefab instances and builders included: a level holds about 50
// today and the main scene about 250.
constexpr size_t kMaxLevelNodes = 10'000;
// The budget of loads that are not levels. Levels expanded inside such a file do not draw on it,
// since each has a LoadState of its own.
constexpr size_t kMaxFileNodes = 50'000;
// Polygon outline points in one level: splitting concave outlines is what set-up spends on
// them (four concave outlines of 64 points take about 3 ms).
constexpr size_t kMaxLevelPolygonPoints = 256;

// Text for messages only. Apply tests the keys one by one, so a new key has to be added both there
// and here.
const char* const kNodeKeys =
    "name, tag, layer, active, position, rotation, scale, id, components, children, prefab, overrides, builder, "
    "levels, levelMap";

// Levenshtein distance ignoring case, kept in a single row: "sprit" to "Sprite" is 1, one
// insertion. Before column j is overwritten, row[j] is the value from the row above, row[j - 1] is
// already the new one, and diag holds the old value up and to the left.
int EditDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diag = row[0];
        row[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            int up = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string Suggest(std::string_view wrong, const std::vector<std::string>& names) {
    std::string best;
    // Allows a third of the length in edits but at least 2; the extra 1 is there because the test
    // below is strict. A name of 12 letters accepts up to 4 edits, one of 5 letters up to 2. On a
    // tie the earlier name stays, and with nothing close enough the result is empty.
    int bestD = int(std::max<size_t>(2, wrong.size() / 3)) + 1;
    for (const std::string& n : names) {
        int d = EditDistance(wrong, n);
        if (d < bestD) {
            bestD = d;
            best = n;
        }
    }
    return best;
}

std::string ChildNames(const Node& n) {
    std::string s;
    for (auto& c : n.children()) {
        // Tested before a name is added, so the text may run past 120 characters by one name but
        // no name is cut in half.
        if (s.size() > 120) {
            s += ", ...";
            break;
        }
        s += (s.empty() ? "\"" : ", \"") + c->name() + "\"";
    }
    return s.empty() ? "it has no children" : "its children: " + s;
}

}  // namespace

std::string DefaultContentDir() {
    // The environment variable wins over the path built into the program; set but empty, it counts
    // as not set.
    if (const char* e = std::getenv("KEGLOOP_CONTENT_DIR"); e && *e) return e;
    return KEGLOOP_CONTENT_DIR;
}

void BuildContext::Problem(std::string pointer, std::string message) {
    // The loader's list is shared by everything it loads, so the context keeps its own count. That
    // lets Builder tell whether this one builder run reported anything.
    ++problems_;
    loader_.problems_.push_back({file_, std::move(pointer), std::move(message)});
}

// Builds node trees from JSON inside one load.
class NodeReader {
public:
    explicit NodeReader(LoadState& s) : s_(s), loader_(s.loader) {}

    // Turns one JSON node into a scene node under parent, or returns null after a failure. A
    // builder node is replaced by the builder's output and a prefab node by the prefab's tree;
    // both come back through here, so the depth limit also ends endless expansion. When a node has
    // both keys, the builder is the one used.
    Node* Build(const Json& j, std::string ptr, Node* parent, Scope& scope, int depth) {
        if (depth > kMaxDepth) {
            s_.Problem(scope, ptr, "nodes are nested more than 64 deep (is a prefab including itself?)");
            return nullptr;
        }
        if (!j.is_object()) {
            s_.Problem(scope, ptr, std::string("expected a node: an object with ") + kNodeKeys + "; got " + JsonKind(j));
            return nullptr;
        }
        // Generated nodes carry the place in the author's file they came from. It replaces the
        // pointer built from the generated tree, which would lead to nothing the author can find.
        if (auto at = j.find("$at"); at != j.end() && at->is_string()) ptr = at->get<std::string>();
        if (auto b = j.find("builder"); b != j.end()) return Builder(j, *b, ptr, parent, scope, depth);
        if (auto p = j.find("prefab"); p != j.end()) return Prefab(j, *p, ptr, parent, scope, depth);
        // Only plain nodes are counted. A builder or prefab node is counted when its expansion
        // arrives here, so it is not charged twice.
        if (!CountNode(scope)) return nullptr;
        Node* n = s_.scene.CreateNode("Node", parent);
        Apply(n, j, ptr, scope, depth, false);
        return n;
    }

    // Prefabs of prefabs fan out: ten files of ten instances each make 10^9 nodes from 4 KB.
    // Past the budget the load stops building and the file is reported once, by name.
    bool CountNode(const Scope& scope) {
        // With a budget of 10000 the 10000th node is still built and the next one is refused.
        if (s_.nodes < s_.nodeBudget) {
            ++s_.nodes;
            return true;
        }
        if (!s_.overBudget) {
            s_.overBudget = true;
            // Reported against the file being loaded, the first scope, because the prefab in which
            // the count ran out may be small and merely used too often.
            const Scope& top = *s_.scopes.front();
            std::string where = &scope == &top ? "" : " (the limit was reached inside " + scope.file + ")";
            s_.Problem(top, "", "the file builds more than " + std::to_string(s_.nodeBudget) + " nodes with its prefab "
                       "instances and builders" + where + "; use fewer instances or nest prefabs less");
        }
        return false;
    }

    // What the physics would leave out of the world is refused here too, with the same words.
    void CheckOutline(const PolygonCollider2D& polygon, const std::string& ptr, Scope& scope) {
        // Adds up over the whole load, prefab instances included; LoadParsed compares the sum with
        // the limit for levels.
        s_.polygonPoints += polygon.points().size();
        if (std::string why = PolygonCollider2D::OutlineProblem(polygon.points()); !why.empty())
            s_.Problem(scope, JsonPointerAppend(ptr, "points"), why + "; the physics would leave the collider out");
    }

    // Masses and places the physics would refuse, in its words; places once the tree is whole.
    void CheckPhysics(Component& c, const Json& e, const std::string& ptr, Scope& scope) {
        // The mass is read back from the component, so the fields must be set by now, and it is
        // tested only where this entry gives it. Positions wait: a prefab's parts are built before
        // the instance's own position is applied. The id is stored instead of a pointer because
        // the component may be destroyed before the check.
        auto* rb = dynamic_cast<RigidBody2D*>(&c);
        if (rb && e.contains("mass"))
            if (std::string why = RigidBody2D::MassProblem(rb->mass()); !why.empty())
                s_.Problem(scope, JsonPointerAppend(ptr, "mass"), why + "; the physics would use 1");
        if (rb || dynamic_cast<Collider2D*>(&c)) s_.physicsParts.push_back({c.Id(), scope.file, ptr});
    }

    // Fills in the references of one file once its tree stands, so a reference may point to a node
    // further down. Each failure is reported and the rest go on.
    void Resolve(Scope& scope) {
        for (PendingRef& p : scope.pending) {
            std::string ptr = p.pointer;
            std::string why;
            Node* target = nullptr;
            const Json& v = p.value;
            if (v.is_string()) {
                target = FindPath(scope, p.owner, v.get_ref<const std::string&>(), why);
            } else {
                // A reference made by a builder is reported at the setting it was read from.
                if (auto at = v.find("$at"); at != v.end() && at->is_string()) ptr = at->get<std::string>();
                auto id = v.find("id");
                auto path = v.find("path");
                for (auto it = v.begin(); it != v.end(); ++it)
                    if (it.key() != "id" && it.key() != "path" && it.key() != "$at")
                        s_.Problem(scope, JsonPointerAppend(ptr, it.key()),
                                   "unknown key \"" + it.key() + "\" in a reference (expected \"id\" or \"path\")");
                // With both keys given, the id decides and the path is not looked at. Ids are
                // searched in this file's scope only, so a node inside a prefab cannot be reached
                // by the id it has there.
                if (id != v.end() && id->is_string()) {
                    auto f = scope.ids.find(id->get<std::string>());
                    if (f != scope.ids.end()) target = f->second;
                    else why = "no node in this file has \"id\": \"" + id->get<std::string>() + "\"";
                } else if (path != v.end() && path->is_string()) {
                    target = FindPath(scope, p.owner, path->get<std::string>(), why);
                } else {
                    why = "expected {\"id\": \"...\"} or {\"path\": \"...\"}";
                }
            }
            if (!target) {
                s_.Problem(scope, ptr, std::string("the reference to a ") + p.typeName + " does not resolve: " + why);
                continue;
            }
            // The node was found, but the field may want a component of it; null means the node
            // has none of that type.
            Object* o = p.pick(*target);
            if (!o) {
                s_.Problem(scope, ptr, "the reference names node \"" + target->name() + "\", which has no " +
                                           p.typeName + " component (expected a node with one)");
                continue;
            }
            p.ref->SetObject(o);
        }
        scope.pending.clear();
    }

private:
    Node* FindPath(Scope& scope, Node* owner, const std::string& path, std::string& why) {
        if (!scope.root) {
            why = "the file has no root node";
            return nullptr;
        }
        bool relative = path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
        // "./Door" and "../Door" start at the node that holds the reference, "Door" at the file's
        // root. An empty path runs no step and gives the root itself.
        Node* n = relative && owner ? owner : scope.root;
        std::string_view rest = path;
        while (!rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            // Empty parts are skipped, so "A//B" and "A/B/" work like "A/B" with and without the
            // last slash.
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                // The root of a prefab has a parent in the file that instances it. Stopping here
                // keeps a path inside its own file.
                if (n == scope.root || !n->parent()) {
                    why = "\"" + path + "\" goes above the file's root node";
                    return nullptr;
                }
                n = n->parent();
                continue;
            }
            Node* c = n->FindChild(part);
            if (!c) {
                why = "no node \"" + std::string(part) + "\" under \"" + (n == scope.root ? std::string("the root") : n->name()) +
                      "\" (" + ChildNames(*n) + ")";
                return nullptr;
            }
            n = c;
        }
        return n;
    }

    Node* Builder(const Json& j, const Json& name, const std::string& ptr, Node* parent, Scope& scope, int depth) {
        std::string p = JsonPointerAppend(ptr, "builder");
        if (!name.is_string()) {
            s_.Problem(scope, p, std::string("expected the name of a builder, got ") + JsonKind(name));
            return nullptr;
        }
        auto it = loader_.builders_.find(name.get<std::string>());
        if (it == loader_.builders_.end()) {
            std::vector<std::string> names;
            for (auto& [n, b] : loader_.builders_) names.push_back(n);
            // Sorted so that the message does not depend on the order of the container.
            std::sort(names.begin(), names.end());
            std::string list;
            for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
            s_.Problem(scope, p, "unknown builder \"" + name.get<std::string>() + "\" (builders: " + list + ")");
            return nullptr;
        }
        BuildContext ctx(loader_, scope.file);
        // Held by pointer because building this output can run more builders and grow the
        // generated list; the JSON being walked must not move meanwhile.
        auto out = std::make_unique<Json>();
        // Output is used only if the builder returned true and reported nothing; a half-valid
        // result would bring follow-up problems.
        if (!it->second(ctx, j, ptr, *out) || ctx.problems() > 0) return nullptr;
        // Only the top node of the output is barred from being a builder node. Its children may
        // be, and go through Build as usual.
        if (out->contains("builder")) {
            s_.Problem(scope, p, "the builder \"" + name.get<std::string>() + "\" produced another builder node");
            return nullptr;
        }
        if (!out->contains("$at")) (*out)["$at"] = ptr;
        s_.generated.push_back(std::move(out));
        return Build(*s_.generated.back(), ptr, parent, scope, depth + 1);
    }

    Node* Prefab(const Json& j, const Json& path, const std::string& ptr, Node* parent, Scope& scope, int depth) {
        std::string p = JsonPointerAppend(ptr, "prefab");
        if (!path.is_string()) {
            s_.Problem(scope, p, std::string("expected the path of a prefab under content/, got ") + JsonKind(path));
            return nullptr;
        }
        const std::string& file = path.get_ref<const std::string&>();
        std::string why;
        if (!loader_.CheckAssetPath(file, why)) {
            s_.Problem(scope, p, "missing prefab \"" + file + "\": " + why);
            return nullptr;
        }
        // The stack holds the prefabs being built right now, not those built before, so the same
        // prefab may be used side by side as often as the budget allows.
        bool loop = std::find(s_.prefabStack.begin(), s_.prefabStack.end(), file) != s_.prefabStack.end();
        if (loop || s_.prefabStack.size() >= kMaxPrefabNesting) {
            std::string chain;
            for (auto& f : s_.prefabStack) chain += f + " -> ";
            if (loop) s_.Problem(scope, p, "prefabs include each other: " + chain + file);
            else
                s_.Problem(scope, p, "prefabs are nested more than " + std::to_string(kMaxPrefabNesting) +
                                         " deep: " + chain + file + "; nest fewer prefab files");
            return nullptr;
        }
        ContentProblem failure;
        const Json* pj = loader_.ReadCached(file, failure);
        if (!pj) {
            // The reason belongs to the prefab file and the next line to the node that uses it. A
            // second instance adds the same reason again, and Finish drops the repeat.
            loader_.problems_.push_back(failure);
            s_.Problem(scope, p, "the prefab \"" + file + "\" cannot be read (see the line before)");
            return nullptr;
        }
        // The prefab gets fresh ids, root and pending references. Scopes are held by pointer, so
        // the outer scope reference stays valid when the list grows.
        s_.scopes.push_back(std::make_unique<Scope>());
        Scope& inner = *s_.scopes.back();
        inner.file = loader_.ShownName(file);
        s_.prefabStack.push_back(file);
        Node* n = Build(*pj, "", parent, inner, depth + 1);
        inner.root = n;
        // Must come before the instance's own keys are applied: the prefab's paths are meant for
        // the names it gave its nodes, and an override may rename them. A reference set by the
        // instance is resolved later with the outer file and so wins.
        if (n) Resolve(inner);
        s_.prefabStack.pop_back();
        s_.scopes.pop_back();
        if (!n) return nullptr;
        // Lays the instance's keys over the finished prefab, in the outer scope: its id and
        // references belong to the file that wrote them, not to the prefab. By now the inner scope
        // is gone.
        Apply(n, j, ptr, scope, depth, true);
        return n;
    }

    void Apply(Node* n, const Json& j, const std::string& ptr, Scope& scope, int depth, bool instance) {
        // Simple keys are set in this loop. Components, children, overrides and levels follow in a
        // fixed order, whatever their order in the file, and a bad value is reported without
        // stopping the rest, so one run shows as many problems as it can.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            std::string p = JsonPointerAppend(ptr, k);
            std::string err;
            if (k == "name") {
                if (v.is_string()) n->SetName(v.get<std::string>());
                else s_.Problem(scope, p, std::string("expected the node's name, a string; got ") + JsonKind(v));
            } else if (k == "tag") {
                if (v.is_string()) n->SetTag(v.get<std::string>());
                else s_.Problem(scope, p, std::string("expected a tag, a string; got ") + JsonKind(v));
            } else if (k == "layer") {
                Layer(n, v, p, scope);
            } else if (k == "active") {
                if (v.is_boolean()) n->SetActive(v.get<bool>());
                else s_.Problem(scope, p, std::string("expected true or false, got ") + JsonKind(v));
            } else if (k == "position") {
                float c[3] = {0, 0, 0};
                int count = 0;
                if (ReadVec(v, c, 2, 3, count, err)) n->SetLocalPosition({c[0], c[1], c[2]});
                else s_.Problem(scope, p, err);
            } else if (k == "rotation") {
                float c[3] = {0, 0, 0};
                int count = 0;
                if (v.is_number() && std::isfinite(v.get<double>())) n->SetLocalEulerAngles({0, 0, v.get<float>()});
                else if (v.is_array() && ReadVec(v, c, 3, 3, count, err)) n->SetLocalEulerAngles({c[0], c[1], c[2]});
                else s_.Problem(scope, p, std::string("expected degrees about z (a number) or [x, y, z], got ") + JsonKind(v));
            } else if (k == "scale") {
                // Starts at 1, unlike the position, so an [x, y] scale does not flatten z to 0.
                float c[3] = {1, 1, 1};
                int count = 0;
                if (v.is_number() && std::isfinite(v.get<double>())) n->SetLocalScale({v.get<float>(), v.get<float>(), v.get<float>()});
                else if (v.is_array() && ReadVec(v, c, 2, 3, count, err)) n->SetLocalScale({c[0], c[1], c[2]});
                else s_.Problem(scope, p, std::string("expected a number or [x, y] or [x, y, z], got ") + JsonKind(v));
            } else if (k == "id") {
                // On a duplicate the first node keeps the id, and the problem makes the load fail
                // anyway.
                if (!v.is_string() || v.get_ref<const std::string&>().empty() || v.get_ref<const std::string&>()[0] == '$')
                    s_.Problem(scope, p, "expected an id: a non-empty string not starting with '$'");
                else if (!scope.ids.emplace(v.get<std::string>(), n).second)
                    s_.Problem(scope, p, "the id \"" + v.get<std::string>() + "\" is used twice in this file");
            } else if (k == "overrides" && !instance) {
                s_.Problem(scope, p, "\"overrides\" belongs to a prefab instance (a node with \"prefab\")");
            } else if (k == "solution" && &j == s_.levelRoot) {
                // read by the level loader
            } else if (k != "components" && k != "children" && k != "prefab" && k != "builder" && k != "$at" &&
                       k != "overrides" && k != "levels" && k != "levelMap") {
                // The root of a level is recognised by the address of its JSON object, so a
                // solution on a child or in a prefab ends up here.
                std::string hint = k == "solution" ? " (a solution belongs at the root of a level file)" : "";
                s_.Problem(scope, p, "unknown key \"" + k + "\" of a node (expected one of: " + kNodeKeys + ")" + hint);
            }
        }
        if (auto c = j.find("components"); c != j.end())
            Components(n, *c, JsonPointerAppend(ptr, "components"), scope, instance);
        if (auto c = j.find("children"); c != j.end()) {
            std::string p = JsonPointerAppend(ptr, "children");
            if (!c->is_array()) s_.Problem(scope, p, std::string("expected a list of nodes, got ") + JsonKind(*c));
            else
                for (size_t i = 0; i < c->size(); ++i) Build((*c)[i], JsonPointerAppend(p, i), n, scope, depth + 1);
        }
        // Comes after the children, so an override can also reach a child that the instance itself
        // added.
        if (auto o = j.find("overrides"); o != j.end() && instance) Overrides(n, *o, JsonPointerAppend(ptr, "overrides"), scope, depth);
        if (auto l = j.find("levels"); l != j.end()) Levels(n, j, *l, ptr, scope, depth);
        else if (j.contains("levelMap"))
            s_.Problem(scope, JsonPointerAppend(ptr, "levelMap"), "\"levelMap\" goes with \"levels\": a mode folder (a level holder)");
    }

    void Layer(Node* n, const Json& v, const std::string& p, Scope& scope) {
        // Tests the value as long long, so a huge number cannot wrap into the valid range on its
        // way to int.
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < Layers::kCount) {
            n->SetLayer(v.get<int>());
        } else if (v.is_string()) {
            int l = Layers::NameToLayer(v.get<std::string>());
            if (l >= 0) n->SetLayer(l);
            else s_.Problem(scope, p, "no layer is named \"" + v.get<std::string>() + "\" (name layers with Layers::SetName before loading)");
        } else {
            s_.Problem(scope, p, std::string("expected a layer: 0..31 or a layer name, got ") + JsonKind(v));
        }
    }

    void Components(Node* n, const Json& list, const std::string& ptr, Scope& scope, bool instance) {
        if (!list.is_array()) {
            s_.Problem(scope, ptr, std::string("expected a list of components, got ") + JsonKind(list));
            return;
        }
        std::unordered_map<std::string, int> seen;  // instance entries match the prefab's by type and order
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            std::string ep = JsonPointerAppend(ptr, i);
            auto type = e.is_object() ? e.find("type") : e.end();
            if (!e.is_object() || type == e.end() || !type->is_string()) {
                s_.Problem(scope, ep, "expected a component: {\"type\": \"TypeName\", field: value...}");
                continue;
            }
            const std::string& name = type->get_ref<const std::string&>();
            Component* c = nullptr;
            bool existing = true;
            if (instance) {
                // k counts down only on components of the same type. The second entry of a type
                // gets k = 1, passes over the first match and takes the second; if the prefab has
                // just one, a new component is made below.
                int k = seen[name]++;
                for (auto& have : n->components())
                    if (have->TypeName() == name && k-- == 0) {
                        c = have.get();
                        break;
                    }
            }
            if (!c) {
                std::unique_ptr<Component> made = loader_.registry_.Create(name);
                if (!made) {
                    std::string guess = Suggest(name, loader_.registry_.Names());
                    s_.Problem(scope, JsonPointerAppend(ep, "type"),
                               "unknown component type \"" + name + "\" (expected a registered type" +
                                   (guess.empty() ? std::string(")") : "; did you mean \"" + guess + "\"?)"));
                    continue;
                }
                // Attached before its fields are read, so from here on the node owns it and
                // failures need no clean-up: destroying the tree takes it along.
                c = n->AttachComponent(std::move(made));
                existing = false;
            }
            if (auto en = e.find("enabled"); en != e.end()) {
                if (en->is_boolean()) c->SetEnabled(en->get<bool>());
                else s_.Problem(scope, JsonPointerAppend(ep, "enabled"), std::string("expected true or false, got ") + JsonKind(*en));
            }
            ReadComponentFields(s_, scope, *c, e, ep, existing);
            // Looks at the points the collider now holds, hence after the fields are read. An
            // entry that leaves the points alone is not charged for the prefab's outline again.
            if (auto* polygon = dynamic_cast<PolygonCollider2D*>(c); polygon && e.contains("points")) CheckOutline(*polygon, ep, scope);
            CheckPhysics(*c, e, ep, scope);
        }
    }

    void Overrides(Node* n, const Json& o, const std::string& ptr, Scope& scope, int depth) {
        if (!o.is_object()) {
            s_.Problem(scope, ptr, "expected {\"Child/Path\": {node keys...}} of the prefab's nodes to change");
            return;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            std::string p = JsonPointerAppend(ptr, it.key());
            // The path starts at the root of the instance, and a name changed by the instance's
            // earlier keys must be used in its new form.
            Node* target = n->Find(it.key());
            if (!target) {
                s_.Problem(scope, p, "no node \"" + it.key() + "\" inside the prefab instance (" + ChildNames(*n) + ")");
                continue;
            }
            if (!it.value().is_object()) {
                s_.Problem(scope, p, std::string("expected an object of node keys, got ") + JsonKind(it.value()));
                continue;
            }
            // Passing true makes component entries change the prefab's own components instead of
            // adding second ones, and lets an override hold overrides of its own.
            Apply(target, it.value(), p, scope, depth + 1, true);
        }
    }

    // {"levels": "normal", "levelMap": {...}}: one child per level file, in number order,
    // each made from levelMap and holding the level's template (inactive) as child 0.
    void Levels(Node* holder, const Json& j, const Json& mode, const std::string& ptr, Scope& scope, int depth) {
        std::string p = JsonPointerAppend(ptr, "levels");
        if (!mode.is_string() || LevelModeIndex(loader_.levelModes_, mode.get<std::string>()) < 0) {
            s_.Problem(scope, p, "expected a mode folder: " + LevelModeList(loader_.levelModes_, true));
            return;
        }
        const Json* wrap = nullptr;
        if (auto w = j.find("levelMap"); w != j.end()) {
            if (!w->is_object()) {
                s_.Problem(scope, JsonPointerAppend(ptr, "levelMap"), "expected a node for each level map");
                return;
            }
            wrap = &*w;
        }
        // The keys above are checked even when expansion is off, as in check-content, which checks
        // the level files one by one.
        if (!loader_.expandLevels_) return;
        // Naming problems of level files are logged at once and counted as ignored. They stay in
        // the loader's list but do not make the scene that holds the levels fail.
        size_t before = loader_.problems_.size();
        std::vector<LevelFile> files = FindLevelFiles(loader_.contentDir_, mode.get<std::string>(), &loader_.problems_,
                                                      loader_.LevelCount(mode.get<std::string>()));
        for (size_t i = before; i < loader_.problems_.size(); ++i) Log::Error("Content: ", loader_.problems_[i].Text());
        s_.ignoredProblems += loader_.problems_.size() - before;
        static const Json kEmpty = Json::object();
        for (const LevelFile& f : files) {
            // The same levelMap JSON is built anew for each file, in the holder's scope; without
            // one, an empty node is made.
            Node* map = Build(wrap ? *wrap : kEmpty, JsonPointerAppend(ptr, "levelMap"), holder, scope, depth + 1);
            if (!map) continue;
            if (!wrap || !wrap->contains("name")) map->SetName("Level " + std::to_string(f.number));
            size_t at = loader_.problems_.size();
            // A complete load with its own budget, scopes and prefab stack. What it adds to the
            // shared list is measured after it returns, because its Finish has removed repeats by
            // then.
            Node* t = loader_.LoadLevel(s_.scene, f, map);
            s_.ignoredProblems += loader_.problems_.size() - at;  // a broken level is skipped, not fatal
            // Without its level the map would be an empty shell, so it goes too. Otherwise the
            // level is moved in front of the children levelMap gave the map, since it was added
            // after them.
            if (!t) s_.scene.DestroyImmediate(map);
            else t->SetSiblingIndex(0);
        }
    }

    LoadState& s_;
    ContentLoader& loader_;
};

// ContentLoader --------------------------------------------------------------------------

ContentLoader::ContentLoader(std::string contentDir, const ComponentRegistry& registry, const ContentRules& rules)
    : contentDir_(std::move(contentDir)), registry_(registry), levelModes_(rules.levelModes),
      levelCounts_(rules.levelCounts) {
    // The engine's builders go in first, so a builder in the rules with the same name replaces the
    // engine's.
    AddLevelBuilders(*this);
    for (const auto& [name, builder] : rules.builders) AddBuilder(name, builder);
    for (const auto& [name, check] : rules.levelChecks) AddLevelCheck(check);
}

ContentLoader::~ContentLoader() = default;

void ContentLoader::AddBuilder(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
bool ContentLoader::HasBuilder(std::string_view name) const { return builders_.count(std::string(name)) > 0; }

std::string ContentLoader::ShownName(std::string_view path) const { return "content/" + std::string(path); }

bool ContentLoader::CheckAssetPath(const std::string& path, std::string& why) const {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos) {
        why = "expected a relative path under content/, like \"art/sky.svg\"";
        return false;
    }
    // Checks whole path parts: "art/../a.svg" is refused, "art/..a.svg" is not. For "a/b" i is 0,
    // then 2, then 4, which is past the size of 3 and ends the loop.
    for (size_t i = 0; i <= path.size();) {
        size_t slash = path.find('/', i);
        if (slash == std::string::npos) slash = path.size();
        if (path.compare(i, slash - i, "..") == 0 && slash - i == 2) {
            why = "\"..\" would leave content/";
            return false;
        }
        i = slash + 1;
    }
    // The answer is kept under the path, missing files included, so many instances of one prefab
    // ask the disk once.
    auto it = assetExists_.find(path);
    if (it == assetExists_.end()) {
        std::error_code ec;
        bool ok = std::filesystem::is_regular_file(std::filesystem::path(contentDir_) / path, ec);
        it = assetExists_.emplace(path, ok).first;
    }
    if (!it->second) why = "no such file under content/";
    return it->second;
}

// Serves prefabs, which are often instanced many times; failures are remembered with their problem
// as well. Callers hold the returned pointer while nested prefabs add entries, so cache_ must be a
// container that does not move its elements on insertion.
const Json* ContentLoader::ReadCached(const std::string& path, ContentProblem& problem) {
    if (auto it = cache_.find(path); it != cache_.end()) return &it->second;
    if (auto it = cacheFailures_.find(path); it != cacheFailures_.end()) {
        problem = it->second;
        return nullptr;
    }
    Json j;
    if (!ReadJsonFile((std::filesystem::path(contentDir_) / path).string(), ShownName(path), j, problem)) {
        cacheFailures_.emplace(path, problem);
        return nullptr;
    }
    return &cache_.emplace(path, std::move(j)).first->second;
}

// Ends a load: removes repeated problems, then hands the tree over or destroys it. Only entries
// from before onward are touched; earlier ones belong to other loads.
Node* ContentLoader::Finish(LoadState& state, Node* root, size_t before, Node* parent, bool inactive) {
    // A prefab instanced many times repeats its problems: keep each once.
    std::unordered_set<std::string> seen;
    // Compacts in place: r reads and w writes. A, B, A, C becomes A, B, C, with w ending three
    // past before. The test for w == r avoids moving an entry onto itself.
    size_t w = before;
    for (size_t r = before; r < problems_.size(); ++r) {
        if (!seen.insert(problems_[r].Text()).second) continue;
        if (w != r) problems_[w] = std::move(problems_[r]);
        ++w;
    }
    problems_.resize(w);
    // Removing repeats can leave fewer problems than were counted as ignored. With 3 ignored and 2
    // left, the unsigned subtraction below would wrap to a huge number and fail the load.
    state.ignoredProblems = std::min(state.ignoredProblems, problems_.size() - before);
    size_t problems = problems_.size() - before - state.ignoredProblems;
    if (problems > 0 || !root) {
        if (root) state.scene.DestroyImmediate(root);
        return nullptr;
    }
    // Switched off while still in staging, so a level template is never active under its new
    // parent.
    if (inactive) root->SetActive(false);
    root->SetParent(parent, false);
    return root;
}

Node* ContentLoader::LoadParsed(Scene& scene, const Json& json, const std::string& shownName, Node* parent,
                                bool isLevel, LevelSolution* solution) {
    size_t before = problems_.size();
    LoadState state(*this, scene);
    state.scopes.push_back(std::make_unique<Scope>());
    Scope& scope = *state.scopes.back();
    scope.file = shownName;
    if (isLevel) state.levelRoot = &json;
    state.nodeBudget = isLevel ? kMaxLevelNodes : kMaxFileNodes;
    NodeReader reader(state);
    // Built under staging, so the rest of the scene does not get a tree that may yet be rejected.
    // Finish moves it out.
    Node* root = reader.Build(json, "", &scene.staging(), scope, 0);
    // Paths start at this root, so it has to be set before Resolve.
    scope.root = root;
    if (root) reader.Resolve(scope);
    if (root && isLevel) {
        if (state.polygonPoints > kMaxLevelPolygonPoints)
            problems_.push_back({shownName, "", "the level's polygons have " + std::to_string(state.polygonPoints) +
                                                    " outline points in all (at most " +
                                                    std::to_string(kMaxLevelPolygonPoints) + "); use simpler outlines"});
        // Run after the references are resolved, so a level check sees the tree as the game would.
        for (auto& check : levelChecks_) check(*root, shownName, problems_);
        // Parsed even if the caller wants no solution, so that its mistakes are reported. The
        // caller's copy is written before the load is judged, so it means something only when a
        // node is returned.
        LevelSolution parsed;
        if (auto s = json.find("solution"); s != json.end()) {
            ParseSolution(*s, shownName, "/solution", parsed, problems_);
            if (solution) *solution = parsed;
        }
    }
    // Positions are final only now, after instance keys and overrides. A part whose component has
    // been destroyed since, such as one in the map of a skipped level, is no longer found and is
    // passed over.
    for (const auto& part : state.physicsParts)
        if (auto* c = dynamic_cast<Component*>(Object::Find(part.id)))
            if (std::string why = PhysicsWorld2D::PositionProblem(c->node().position()); !why.empty())
                problems_.push_back({part.file, part.pointer, why + "; move it nearer"});
    return Finish(state, root, before, parent, isLevel);
}

Node* ContentLoader::LoadText(Scene& scene, std::string_view text, const std::string& shownName, Node* parent) {
    Json j;
    ContentProblem p;
    if (!ParseJson(text, shownName, j, p)) {
        problems_.push_back(p);
        return nullptr;
    }
    return LoadParsed(scene, j, shownName, parent, false, nullptr);
}

Node* ContentLoader::Load(Scene& scene, std::string_view path, Node* parent) {
    std::string p(path);
    std::string why;
    Json j;
    ContentProblem problem;
    // Reads the file afresh on each call, unlike prefabs, which come from the cache.
    if (!ReadJsonFile((std::filesystem::path(contentDir_) / p).string(), ShownName(p), j, problem)) {
        problems_.push_back(problem);
        return nullptr;
    }
    return LoadParsed(scene, j, ShownName(p), parent, false, nullptr);
}

bool ContentLoader::CheckFile(Scene& scene, const std::string& path, const std::string& shownName, bool isLevel) {
    size_t before = problems_.size();
    Json j;
    ContentProblem problem;
    if (!ReadJsonFile(path, shownName, j, problem)) {
        problems_.push_back(problem);
        return false;
    }
    Node* n = LoadParsed(scene, j, shownName, &scene.staging(), isLevel, nullptr);
    // The tree was built only for the problems it might raise.
    if (n) scene.DestroyImmediate(n);
    // Stricter than a normal load: ignored problems remain in the list, so they make the result
    // false here.
    return problems_.size() == before;
}

Node* ContentLoader::LoadLevel(Scene& scene, const LevelFile& level, Node* parent, LevelSolution* solution) {
    size_t before = problems_.size();
    std::string shown = ShownName(level.path);
    Json j;
    ContentProblem problem;
    Node* n = nullptr;
    if (!ReadJsonFile((std::filesystem::path(contentDir_) / level.path).string(), shown, j, problem))
        problems_.push_back(problem);
    else
        n = LoadParsed(scene, j, shown, parent, true, solution);
    if (!n) {
        // The log gets the first problem and a count: with 3 added it says "and 2 more". None at
        // all is possible too, when a builder returns false without reporting, and then a general
        // text is used.
        size_t added = problems_.size() - before;
        std::string first = added > 0 ? problems_[before].Text() : shown + ": cannot be loaded";
        Log::Error("Content: level ", level.mode, " ", level.number, " skipped: ", first,
                   added > 1 ? " (and " + std::to_string(added - 1) + " more; run kegloop check-content)" : "");
    }
    return n;
}

Node* ContentLoader::LoadMainScene(Scene& scene) {
    size_t before = problems_.size();
    // Broken levels inside the scene do not make this null; they are logged and left out while the
    // scene loads.
    Node* n = Load(scene, "scenes/main.json", nullptr);
    if (!n) {
        Log::Error("Content: the main scene content/scenes/main.json cannot be loaded; the game cannot start:");
        for (size_t i = before; i < problems_.size(); ++i) Log::Error("  ", problems_[i].Text());
    }
    return n;
}

}  // namespace engine
