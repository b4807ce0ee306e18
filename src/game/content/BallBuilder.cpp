/*
 * Turns a ball's JSON arguments into a node with a dynamic body and a circle collider. The
 * arguments are read with their ranges first, then the node gets its defaults, and the two
 * components are merged with what the level file gives. Problems gather in the context, and `out`
 * is written only when it counts none.
 */
#include "game/content/GameContent.h"

#include "engine/content/BuilderArgs.h"

namespace kegloop {

using engine::BuilderArgs;
using engine::BuildContext;
using engine::Json;
using engine::JsonPointerAppend;
using engine::Vec2;
using engine::Vec3;
using engine::MergeComponents;

// A ball: a dynamic round body tagged "Ball", optionally wearing a `look` prefab.
bool BuildBall(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out) {
    BuilderArgs a(ctx, in, ptr);
    float radius = 0.5f, mass = 1, friction = 0.4f, bounciness = 0, gravityScale = 1;
    std::string look;
    a.Float("radius", radius, 0.01f, 100);
    a.Float("mass", mass, 0.001f, BuilderArgs::kAny);
    a.Float("friction", friction, 0, BuilderArgs::kAny);
    a.Float("bounciness", bounciness, 0, 1);
    a.Float("gravityScale", gravityScale, -BuilderArgs::kAny, BuilderArgs::kAny);
    a.String("look", look);
    Json node = Json::object();
    a.Finish(node);
    // Tested after the last argument is read, so one run can report several bad values.
    if (ctx.problems() > 0) return false;
    if (!node.contains("tag")) node["tag"] = "Ball";
    if (!node.contains("name")) node["name"] = "Ball";
    // Unlike tag and name above, a look replaces a prefab the node already has.
    if (!look.empty()) node["prefab"] = look;
    MergeComponents(ctx, in, ptr, node, Json::array({
                               {{"type", "RigidBody2D"}, {"bodyType", 0}, {"mass", mass}, {"gravityScale", gravityScale},
                                {"collisionDetectionMode", 1}},
                               {{"type", "CircleCollider2D"}, {"radius", radius}, {"friction", friction},
                                {"bounciness", bounciness}},
                           }));
    // Merging can add problems of its own, so they are counted again before `out` is touched.
    if (ctx.problems() > 0) return false;
    out = std::move(node);
    return true;
}

}  // namespace kegloop
