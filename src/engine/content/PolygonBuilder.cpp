// The engine's generic builder: ground and blocks as a polygon collider with its mesh.
//
// Each builder turns its compact node into ordinary node JSON, which the loader then
// reads like any hand-written node: component types, fields, prefabs and references are
// checked the same way, and the running game sees plain nodes.
//
// Generated nodes carry "$at" (the builder's pointer), so a problem inside them is
// reported at the builder node that asked for them.
#include "engine/content/LevelBuilders.h"

#include "engine/content/BuilderArgs.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

// Ground and blocks: a polygon collider (on a body unless static) and a mesh of the same
// outline.
bool BuildPolygon(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out) {
    BuilderArgs a(ctx, in, ptr);
    std::vector<Vec3> points;
    std::string body = "static";
    float mass = 1, friction = 0.4f, bounciness = 0;
    bool mesh = true;
    a.Points("points", points, 3, PolygonCollider2D::kMaxPoints);
    a.String("body", body);
    a.Float("mass", mass, 0.001f, BuilderArgs::kAny);
    a.Float("friction", friction, 0, BuilderArgs::kAny);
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

void AddLevelBuilders(ContentLoader& loader) { loader.AddBuilder("Polygon", BuildPolygon); }

}  // namespace engine
