// Each builder turns its compact node into ordinary node JSON, which the loader then
// reads like any hand-written node: component types, fields, prefabs and references are
// checked the same way, and the running game sees plain nodes.
//
// Generated nodes carry "$at" (the builder's pointer), so a problem inside them is
// reported at the builder node that asked for them.
#include "engine/content/LevelBuilders.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>

#include "engine/content/ContentLoader.h"
#include "engine/content/LoadState.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

constexpr int kMaxRopeSegments = 500;
constexpr int kMaxPins = 400;

// The keys every builder hands on to the node it makes.
const char* const kNodeKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "id", "components",
                                 "children", "overrides", "$at"};

// Reads a builder's parameters; whatever is left over is reported as unknown.
class Args {
public:
    Args(BuildContext& ctx, const Json& in, const std::string& ptr) : ctx_(ctx), in_(in), ptr_(ptr) {}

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
    /// A list of at least `min` points ([x, y] or [x, y, z]).
    void Points(const char* key, std::vector<Vec3>& out, size_t min) {
        const Json* v = Raw(key);
        if (!v) return;
        if (!v->is_array() || v->size() < min || v->size() > 10000) {
            ctx_.Problem(P(key), "expected a list of at least " + std::to_string(min) + " points [x, y], got " + Shown(*v));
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

    BuildContext& ctx() { return ctx_; }
    const std::string& ptr() const { return ptr_; }

private:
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

constexpr float kBig = std::numeric_limits<float>::max();

// Appends generated components after the author's, whose pointers stay those of the file.
void AppendComponents(Json& out, Json generated) {
    if (!out.contains("components")) out["components"] = Json::array();
    if (!out["components"].is_array()) return;  // reported as it stands by the loader
    for (auto& c : generated) out["components"].push_back(std::move(c));
}

// Like AppendComponents, but an author's entry of a generated type takes the generated
// fields it does not set itself, so the node keeps one body and one collider (a second
// body would leave the collider on one and the node moved by the other). A field given
// both as a builder setting and in the entry is reported: one of them would be ignored.
void MergeComponents(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out, Json generated) {
    if (!out.contains("components")) out["components"] = Json::array();
    Json& list = out["components"];
    if (!list.is_array()) return;  // reported as it stands by the loader
    std::vector<bool> taken(list.size(), false);
    for (auto& g : generated) {
        const std::string type = g.value("type", std::string());
        size_t at = list.size();
        for (size_t i = 0; i < taken.size() && at == list.size(); ++i)
            if (!taken[i] && list[i].is_object() && list[i].value("type", std::string()) == type) at = i;
        if (at == list.size()) {
            list.push_back(std::move(g));
            continue;
        }
        taken[at] = true;
        Json& mine = list[at];
        for (auto it = g.begin(); it != g.end(); ++it) {
            if (!mine.contains(it.key())) {
                mine[it.key()] = it.value();
            } else if (it.key() != "type" && in.contains(it.key())) {
                std::string where = JsonPointerAppend(JsonPointerAppend(JsonPointerAppend(ptr, "components"), at), it.key());
                ctx.Problem(where, "\"" + it.key() + "\" is set twice: on the " + in.value("builder", std::string()) +
                                       " builder and in this " + type + " (keep one)");
            }
        }
    }
}

// A rope laid along `nodes`: segments of `segmentSize`, each hinged to the one before;
// segment 0 to `topHook` or, without one, to the world where the rope starts; the last
// segment to `belowHook` (or the world with `fixEnd`), with a distance joint at a ball.
bool BuildRope(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out) {
    Args a(ctx, in, ptr);
    std::vector<Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
    Vec2 size{0.25f, 0.08f};
    float overlap = 0, weight = 3, segmentMass = 0.05f;
    int overflow = 0, bendLimit = 45, segmentsMode = 0;
    bool useBendLimit = true, overideMass = false, fixEnd = false, withPhysics = true;
    Vec2 firstAnchor, lastAnchor;
    std::string component, ballAt;
    a.Points("nodes", nodes, 2);
    a.Point("segmentSize", size);
    a.Float("overlapFactor", overlap, 0, 0.9f);
    a.Enum("OverflowMode", overflow, {"Round", "Shrink", "Extend"});
    a.Float("weight", weight, 0, kBig);
    a.Bool("overideMass", overideMass);
    a.Float("segmentMass", segmentMass, 0, kBig);
    a.Bool("useBendLimit", useBendLimit);
    a.Int("bendLimit", bendLimit, 0, 180);
    bool hasFirstAnchor = a.Raw("FirstSegmentConnectionAnchor") != nullptr;
    bool hasLastAnchor = a.Raw("LastSegmentConnectionAnchor") != nullptr;
    a.Point("FirstSegmentConnectionAnchor", firstAnchor);
    a.Point("LastSegmentConnectionAnchor", lastAnchor);
    a.Bool("fixEnd", fixEnd);
    a.Bool("WithPhysics", withPhysics);
    a.String("ballAt", ballAt);
    Json top = a.Ref("topHook", true), below = a.Ref("belowHook", true);
    Json topSelf = a.Ref("topHook", false), belowSelf = a.Ref("belowHook", false);
    component = "Rope";
    a.String("component", component);
    std::vector<std::string> looks;
    if (const Json* l = a.Raw("SegmentsPrefabs")) {
        if (!l->is_array()) ctx.Problem(a.P("SegmentsPrefabs"), "expected a list of art paths (SVG pieces of the rope)");
        else
            for (size_t i = 0; i < l->size(); ++i) {
                const Json& e = (*l)[i];
                std::string why;
                std::string p = JsonPointerAppend(a.P("SegmentsPrefabs"), i);
                if (!e.is_string()) ctx.Problem(p, "expected the path of an SVG under content/");
                else if (!ctx.loader().CheckAssetPath(e.get<std::string>(), why))
                    ctx.Problem(p, "missing art asset \"" + e.get<std::string>() + "\": " + why);
                else looks.push_back(e.get<std::string>());
            }
    }
    a.Enum("SegmentsMode", segmentsMode, {"RoundRobin", "Random"});
    if (ballAt.empty()) ballAt = below.is_null() ? "none" : "below";
    if (ballAt != "below" && ballAt != "top" && ballAt != "none")
        ctx.Problem(a.P("ballAt"), "expected \"below\", \"top\" or \"none\": the end that holds a ball");
    if ((ballAt == "below" && below.is_null()) || (ballAt == "top" && top.is_null()))
        ctx.Problem(a.P("ballAt"), "the ball end needs its hook (\"topHook\" or \"belowHook\") set");
    if (!in.contains("layer"))
        ctx.Problem(ptr, "a rope needs \"layer\": the swipe layer its segments sit on (not layer 0)");
    else if (const Json& l = in["layer"]; (l.is_number_integer() && l.get<long long>() == 0) ||
                                          (l.is_string() && Layers::NameToLayer(l.get<std::string>()) == 0))
        ctx.Problem(a.P("layer"), "layer 0 is outside the swipe's reach: a rope's segments need the swipe layer");
    if (size.x <= 0.001f || size.y <= 0.001f) ctx.Problem(a.P("segmentSize"), "expected [length, thickness], both above 0.001");
    Json node = Json::object();
    a.Finish(node);
    if (ctx.problems() > 0) return false;

    // Length along the points, and the segment count for it.
    float length = 0;
    for (size_t i = 1; i < nodes.size(); ++i) length += Vec2::Distance(nodes[i - 1].xy(), nodes[i].xy());
    float step = size.x * (1 - overlap);
    if (length < step * 0.5f) {
        ctx.Problem(a.P("nodes"), "the rope's points are " + std::to_string(length) + " long, shorter than half a segment");
        return false;
    }
    double count = double(length) / double(step);
    int n = overflow == 1 ? int(std::floor(count)) : overflow == 2 ? int(std::ceil(count - 1e-6)) : int(std::lround(count));
    n = std::max(n, 1);
    if (n > kMaxRopeSegments) {
        ctx.Problem(a.P("nodes"), "the rope would have " + std::to_string(n) + " segments (at most " +
                                      std::to_string(kMaxRopeSegments) + "); use longer segments");
        return false;
    }
    // Point and direction at distance d along the points (past the end: straight on).
    auto along = [&](float d, Vec2& at, float& degrees) {
        for (size_t i = 1; i < nodes.size(); ++i) {
            Vec2 p = nodes[i - 1].xy(), q = nodes[i].xy();
            float seg = Vec2::Distance(p, q);
            if (seg < 1e-6f) continue;
            if (d <= seg || i + 1 == nodes.size()) {
                Vec2 dir = (q - p) / seg;
                at = p + dir * d;
                degrees = std::atan2(dir.y, dir.x) * kRad2Deg;
                return;
            }
            d -= seg;
        }
    };

    float mass = overideMass ? weight / float(n) : segmentMass;
    std::minstd_rand pick(1);  // the same look on every load
    Json segments = Json::array();
    Json layer = in["layer"];
    for (int i = 0; i < n; ++i) {
        Vec2 at;
        float degrees = 0;
        along(size.x * 0.5f + float(i) * step, at, degrees);
        Json s = {{"name", "Segment " + std::to_string(i)},
                  {"tag", "Rope"},
                  {"layer", layer},
                  {"position", {at.x, at.y, nodes[0].z}},
                  {"rotation", degrees},
                  {"$at", ptr}};
        Json comps = Json::array();
        if (!looks.empty()) {
            const std::string& art = looks[segmentsMode == 0 ? size_t(i) % looks.size() : size_t(pick()) % looks.size()];
            comps.push_back({{"type", "SpriteRenderer"}, {"sprite", art}, {"size", {size.x, size.y}}});
        }
        if (withPhysics) {
            comps.push_back({{"type", "RigidBody2D"}, {"bodyType", 0}, {"mass", mass}});
            comps.push_back({{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}});
            // Hinge 0: to the segment before, or to the top hook / the world for segment 0.
            Json h0 = {{"type", "HingeJoint2D"}, {"anchor", {-size.x * 0.5f, 0}}};
            if (i > 0) {
                h0["connectedBody"] = "../Segment " + std::to_string(i - 1);
                if (useBendLimit) {
                    h0["useLimits"] = true;
                    h0["lowerAngle"] = -bendLimit;
                    h0["upperAngle"] = bendLimit;
                }
            } else if (!top.is_null()) {
                h0["connectedBody"] = top;
                if (hasFirstAnchor) {
                    h0["autoConfigureConnectedAnchor"] = false;
                    h0["connectedAnchor"] = {firstAnchor.x, firstAnchor.y};
                }
            }
            comps.push_back(h0);
            if (i == n - 1 && (!below.is_null() || fixEnd)) {
                Json h1 = {{"type", "HingeJoint2D"}, {"anchor", {size.x * 0.5f, 0}}};
                if (!below.is_null()) {
                    h1["connectedBody"] = below;
                    if (hasLastAnchor) {
                        h1["autoConfigureConnectedAnchor"] = false;
                        h1["connectedAnchor"] = {lastAnchor.x, lastAnchor.y};
                    }
                }
                comps.push_back(h1);
            }
            // Keeps a ball within the rope's reach of its end segment.
            bool ballHere = (ballAt == "below" && i == n - 1) || (ballAt == "top" && i == 0);
            if (ballHere)
                comps.push_back({{"type", "DistanceJoint2D"},
                                 {"connectedBody", ballAt == "below" ? below : top},
                                 {"anchor", {ballAt == "below" ? size.x * 0.5f : -size.x * 0.5f, 0}},
                                 {"maxDistanceOnly", true}});
        }
        s["components"] = std::move(comps);
        segments.push_back(std::move(s));
    }
    if (node.contains("children") && node["children"].is_array())
        for (auto& c : node["children"]) segments.push_back(c);
    node["children"] = std::move(segments);
    // The rope's own component knows its ends and keeps the settings it was laid out with.
    if (!component.empty()) {
        Json c = {{"type", component}, {"HangFirstSegment", !topSelf.is_null()}, {"HangLastSegment", !belowSelf.is_null()}};
        if (!topSelf.is_null()) c["topHook"] = topSelf;
        if (!belowSelf.is_null()) c["belowHook"] = belowSelf;
        for (const char* k : {"SegmentsPrefabs", "SegmentsMode", "OverflowMode", "useBendLimit", "bendLimit", "weight",
                              "overideMass", "FirstSegmentConnectionAnchor", "LastSegmentConnectionAnchor", "overlapFactor",
                              "nodes", "WithPhysics"})
            if (auto it = in.find(k); it != in.end()) c[k] = *it;
        if (in.contains("SegmentsMode")) c["SegmentsMode"] = segmentsMode;  // a name, read as its number
        if (in.contains("OverflowMode")) c["OverflowMode"] = overflow;
        // An entry of the same type written by the author is completed, not doubled.
        bool merged = false;
        if (node.contains("components") && node["components"].is_array())
            for (auto& e : node["components"])
                if (e.is_object() && e.value("type", std::string()) == component) {
                    for (auto it = c.begin(); it != c.end(); ++it)
                        if (!e.contains(it.key())) e[it.key()] = it.value();
                    merged = true;
                    break;
                }
        if (!merged) AppendComponents(node, Json::array({c}));
    }
    out = std::move(node);
    return true;
}

// Rows of pin instances: `rows` rows of `columns` pins, `spacing` apart, centred on the
// rack's `position`; with `pyramid` each row up holds one pin fewer. Pins are named
// "Pin 1"... and tagged "Pin". A pin picks the way it falls from its local position, so
// the rack node itself stays at the origin and each pin's local position is its place in
// the world.
bool BuildPinRack(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out) {
    Args a(ctx, in, ptr);
    std::string pin;
    int rows = 1, columns = 3;
    bool pyramid = false;
    Vec2 spacing{0.8f, 1.6f};
    Vec3 at;
    a.String("pin", pin);
    a.Int("rows", rows, 1, 50);
    a.Int("columns", columns, 1, 50);
    a.Bool("pyramid", pyramid);
    a.Point("spacing", spacing);
    if (auto p = in.find("position"); p != in.end()) {
        float c[3] = {0, 0, 0};
        int n = 0;
        std::string err;
        if (ReadVec(*p, c, 2, 3, n, err)) at = {c[0], c[1], c[2]};
        else ctx.Problem(a.P("position"), err);
    }
    for (const char* k : {"rotation", "scale"})
        if (in.contains(k))
            ctx.Problem(a.P(k), std::string("a pin rack stays at the origin, unturned and unscaled (its pins use their "
                                            "local positions as world positions); \"") + k + "\" cannot be applied");
    if (pin.empty()) ctx.Problem(ptr, "a pin rack needs \"pin\": the path of the pin prefab");
    if (pyramid && rows > columns) ctx.Problem(a.P("rows"), "a pyramid has at most as many rows as its bottom row has pins");
    Json node = Json::object();
    a.Finish(node);
    if (ctx.problems() > 0) return false;
    if (rows * columns > kMaxPins) {
        ctx.Problem(ptr, "more than " + std::to_string(kMaxPins) + " pins in one rack");
        return false;
    }
    node.erase("position");
    Json pins = Json::array();
    int number = 0;
    for (int r = 0; r < rows; ++r) {
        int count = pyramid ? columns - r : columns;
        for (int c = 0; c < count; ++c) {
            float x = (float(c) - float(count - 1) * 0.5f) * spacing.x;
            pins.push_back({{"prefab", pin},
                            {"name", "Pin " + std::to_string(++number)},
                            {"tag", "Pin"},
                            {"position", {at.x + x, at.y + float(r) * spacing.y, at.z}},
                            {"$at", ptr}});
        }
    }
    if (node.contains("children") && node["children"].is_array())
        for (auto& c : node["children"]) pins.push_back(c);
    node["children"] = std::move(pins);
    out = std::move(node);
    return true;
}

// A ball: a dynamic round body tagged "Ball", optionally wearing a `look` prefab.
bool BuildBall(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out) {
    Args a(ctx, in, ptr);
    float radius = 0.5f, mass = 1, friction = 0.4f, bounciness = 0, gravityScale = 1;
    std::string look;
    a.Float("radius", radius, 0.01f, 100);
    a.Float("mass", mass, 0.001f, kBig);
    a.Float("friction", friction, 0, kBig);
    a.Float("bounciness", bounciness, 0, 1);
    a.Float("gravityScale", gravityScale, -kBig, kBig);
    a.String("look", look);
    Json node = Json::object();
    a.Finish(node);
    if (ctx.problems() > 0) return false;
    if (!node.contains("tag")) node["tag"] = "Ball";
    if (!node.contains("name")) node["name"] = "Ball";
    if (!look.empty()) node["prefab"] = look;
    MergeComponents(ctx, in, ptr, node, Json::array({
                               {{"type", "RigidBody2D"}, {"bodyType", 0}, {"mass", mass}, {"gravityScale", gravityScale},
                                {"collisionDetectionMode", 1}},
                               {{"type", "CircleCollider2D"}, {"radius", radius}, {"friction", friction},
                                {"bounciness", bounciness}},
                           }));
    if (ctx.problems() > 0) return false;
    out = std::move(node);
    return true;
}

// Ground and blocks: a polygon collider (on a body unless static) and a mesh of the same
// outline.
bool BuildPolygon(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out) {
    Args a(ctx, in, ptr);
    std::vector<Vec3> points;
    std::string body = "static";
    float mass = 1, friction = 0.4f, bounciness = 0;
    bool mesh = true;
    a.Points("points", points, 3);
    a.String("body", body);
    a.Float("mass", mass, 0.001f, kBig);
    a.Float("friction", friction, 0, kBig);
    a.Float("bounciness", bounciness, 0, 1);
    a.Bool("mesh", mesh);
    const Json* materials = a.Raw("materials");
    const Json* sortingLayer = a.Raw("sortingLayer");
    const Json* sortingOrder = a.Raw("sortingOrder");
    if (points.empty() && !in.contains("points")) ctx.Problem(ptr, "a polygon needs \"points\": its outline, at least 3 points");
    int type = body == "dynamic" ? 0 : body == "kinematic" ? 1 : body == "static" ? 2 : -1;
    if (type < 0) ctx.Problem(a.P("body"), "expected \"static\", \"dynamic\" or \"kinematic\"");
    Json node = Json::object();
    a.Finish(node);
    if (ctx.problems() > 0) return false;
    Json outline = Json::array();
    for (const Vec3& p : points) outline.push_back({p.x, p.y});
    Json comps = Json::array();
    if (type != 2) comps.push_back({{"type", "RigidBody2D"}, {"bodyType", type}, {"mass", mass}});
    comps.push_back({{"type", "PolygonCollider2D"}, {"points", outline}, {"friction", friction}, {"bounciness", bounciness}});
    if (mesh) {
        Json m = {{"type", "MeshRenderer"}, {"polygon", outline}};
        if (materials) m["materials"] = *materials;
        if (sortingLayer) m["sortingLayer"] = *sortingLayer;
        if (sortingOrder) m["sortingOrder"] = *sortingOrder;
        comps.push_back(std::move(m));
    }
    MergeComponents(ctx, in, ptr, node, std::move(comps));
    if (ctx.problems() > 0) return false;
    out = std::move(node);
    return true;
}

}  // namespace

void AddLevelBuilders(ContentLoader& loader) {
    loader.AddBuilder("Rope", BuildRope);
    loader.AddBuilder("PinRack", BuildPinRack);
    loader.AddBuilder("Ball", BuildBall);
    loader.AddBuilder("Polygon", BuildPolygon);
}

}  // namespace engine
