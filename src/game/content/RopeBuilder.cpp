#include "game/content/GameContent.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/content/BuilderArgs.h"
#include "engine/core/Node.h"

namespace kegloop {

using engine::BuilderArgs;
using engine::BuildContext;
using engine::Json;
using engine::JsonPointerAppend;
using engine::Vec2;
using engine::Vec3;
using engine::AppendComponents;
using engine::Layers;
using engine::kRad2Deg;

namespace {
// Segments in one rope, a load budget.
constexpr int kMaxRopeSegments = 500;
}  // namespace

// A rope laid along `nodes`: segments of `segmentSize`, each hinged to the one before;
// segment 0 to `topHook` or, without one, to the world where the rope starts; the last
// segment to `belowHook` (or the world with `fixEnd`), with a distance joint at a ball.
bool BuildRope(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out) {
    BuilderArgs a(ctx, in, ptr);
    std::vector<Vec3> nodes{{-3, 0, 0}, {3, 0, 0}};
    Vec2 size{0.25f, 0.08f};
    float overlap = 0, weight = 3, segmentMass = 0.05f;
    int overflow = 0, bendLimit = 45, segmentsMode = 0;
    bool useBendLimit = true, overideMass = false, fixEnd = false, withPhysics = true;
    Vec2 firstAnchor, lastAnchor;
    std::string component, ballAt;
    a.Points("nodes", nodes, 2, kMaxRopeSegments + 1);
    a.Point("segmentSize", size);
    a.Float("overlapFactor", overlap, 0, 0.9f);
    a.Enum("OverflowMode", overflow, {"Round", "Shrink", "Extend"});
    a.Float("weight", weight, 0, BuilderArgs::kAny);
    a.Bool("overideMass", overideMass);
    a.Float("segmentMass", segmentMass, 0, BuilderArgs::kAny);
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

    // Length along the points, and the segment count for it. n segments, each overlapping
    // the next by `overlap` of its length s, cover n * step + overlap * s: the overflow mode
    // picks the whole count nearest to what covers the points (Round), below it (Shrink) or
    // above it (Extend), and the segments are then stretched or squeezed to cover them
    // exactly, so the rope ends on its last point (on a ball's rim, not short of it).
    float length = 0;
    for (size_t i = 1; i < nodes.size(); ++i) length += Vec2::Distance(nodes[i - 1].xy(), nodes[i].xy());
    float step = size.x * (1 - overlap);
    if (length < step * 0.5f) {
        ctx.Problem(a.P("nodes"), "the rope's points are " + std::to_string(length) + " long, shorter than half a segment");
        return false;
    }
    double count = (double(length) - double(size.x) * overlap) / double(step);
    double rounded = overflow == 1 ? std::floor(count) : overflow == 2 ? std::ceil(count - 1e-6) : std::round(count);
    // Checked in double before the cast: a rope thousands of kilometres long overflows an int.
    if (!(rounded <= kMaxRopeSegments)) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.0f", rounded);
        ctx.Problem(a.P("nodes"), std::string("the rope would have ") + (std::isfinite(rounded) ? shown : "endless") +
                                      " segments (at most " + std::to_string(kMaxRopeSegments) + "); use longer segments");
        return false;
    }
    int n = std::max(int(rounded), 1);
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

    size.x = length / (float(n) * (1 - overlap) + overlap);
    step = size.x * (1 - overlap);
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

}  // namespace kegloop
