/*
 * Joins the components a builder generates to those the author wrote on the same node, either by
 * plain appending or by filling in the author's entries field by field.
 */
#include "engine/content/BuilderArgs.h"

namespace engine {

void AppendComponents(Json& out, Json generated) {
    if (!out.contains("components")) out["components"] = Json::array();
    if (!out["components"].is_array()) return;  // reported as it stands by the loader
    for (auto& c : generated) out["components"].push_back(std::move(c));
}

void MergeComponents(BuildContext& ctx, const Json& in, const std::string& ptr, Json& out, Json generated) {
    if (!out.contains("components")) out["components"] = Json::array();
    Json& list = out["components"];
    if (!list.is_array()) return;  // reported as it stands by the loader
    // Sized once, so entries appended below are never matched. With one written entry of a type
    // and two generated ones, the first generated entry merges into it and the second is appended.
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
            // Where both have the key the author's value stays. That is a problem only if the
            // builder's settings hold the key too; otherwise the generated value just gives way.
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

}  // namespace engine
