#include "game/content/GameContent.h"

#include "engine/content/BuilderArgs.h"

namespace kegloop {

using engine::BuilderArgs;
using engine::BuildContext;
using engine::Json;
using engine::JsonPointerAppend;
using engine::Vec2;
using engine::Vec3;
using engine::ReadVec;

namespace {
// Pins in one rack, a load budget.
constexpr int kMaxPins = 400;
}  // namespace

// Rows of pin instances: `rows` rows of `columns` pins, `spacing` apart, centred on the
// rack's `position`; with `pyramid` each row up holds one pin fewer. Pins are named
// "Pin 1"... and tagged "Pin". A pin picks the way it falls from its local position, so
// the rack node itself stays at the origin and each pin's local position is its place in
// the world.
bool BuildPinRack(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out) {
    BuilderArgs a(ctx, in, ptr);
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

}  // namespace kegloop
