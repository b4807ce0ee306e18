/*
 * Turns controller JSON into an AnimatorController and keeps the controllers read from files in a
 * shared cache. Parsing runs in a fixed order (parameters, states, entry, transitions) because a
 * transition stores indices into the two earlier lists. A bad value is logged with its JSON
 * pointer and parsing carries on: parameters and states are still added with defaults, while a
 * transition whose states or conditions don't resolve is dropped. Lookup by path goes through the
 * cache first and parses on a miss, so animators naming the same path share one const controller.
 */
#include "engine/anim/AnimatorController.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

// Linear scan that returns the first match, or -1. The index is what transitions and entryState
// store, so reordering `states` after parsing would break both.
int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

// Same contract as FindState; the result becomes AnimCondition::param.
int AnimatorController::FindParam(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return int(i);
    return -1;
}

namespace {

// Adds parameters in the JSON object's iteration order, which for nlohmann::json is sorted by key
// and not the order written in the file.
void ParseParameters(const json& pj, const std::string& source, AnimatorController& c) {
    if (!pj.is_object()) {
        Log::Error("Anim: ", source, " /parameters: expected an object {\"Name\": false | true | \"trigger\"}");
        return;
    }
    for (auto it = pj.begin(); it != pj.end(); ++it) {
        AnimParam p;
        p.name = it.key();
        if (it->is_boolean()) p.defaultValue = it->get<bool>();
        else if (it->is_string() && it->get<std::string>() == "trigger") p.type = AnimParamType::Trigger;
        else {
            // The parameter is still added, as a bool that starts false, so that conditions naming
            // it resolve and their transitions survive.
            Log::Error("Anim: ", source, " /parameters/", it.key(), ": expected false, true or \"trigger\"; made a bool");
        }
        c.parameters.push_back(std::move(p));
    }
}

// A state's value may be a clip path, an object with "clip" and "speed", or null for a state
// without a clip. The state is added even when its clip or speed is bad, so transitions to it
// still find an index. Keys iterate in sorted order, so index 0 is the first name alphabetically:
// "Closed" comes before "Open" however the file lists them.
void ParseStates(const json& sj, const std::string& source, AnimatorController& c) {
    if (!sj.is_object()) {
        Log::Error("Anim: ", source, " /states: expected an object of states by name");
        return;
    }
    for (auto it = sj.begin(); it != sj.end(); ++it) {
        AnimState s;
        s.name = it.key();
        std::string ptr = "/states/" + it.key();
        const json& v = *it;
        // Points into the JSON being parsed, not a copy; stays null when the state names no clip.
        const json* clip = nullptr;
        if (v.is_string()) clip = &v;
        else if (v.is_object()) {
            if (v.contains("clip")) clip = &v["clip"];
            if (v.contains("speed")) {
                if (v["speed"].is_number()) s.speed = v["speed"].get<float>();
                else Log::Error("Anim: ", source, " ", ptr, "/speed: expected a number; using 1");
            }
        } else if (!v.is_null()) {
            Log::Error("Anim: ", source, " ", ptr, ": expected a clip path or {\"clip\": ..., \"speed\": ...}");
        }
        if (clip && clip->is_string()) {
            s.clip = AnimationClips::Get(clip->get<std::string>());
        } else if (clip && clip->is_object()) {
            // An inline clip has no path, so it is named after its owner: state "Open" of
            // controller "menu" gives "menu#Open". This relies on c.name being set before the
            // states are parsed.
            s.clip = AnimationClip::FromJson(*clip, c.name + "#" + s.name, source + " " + ptr + "/clip");
        } else if (clip && !clip->is_null()) {
            Log::Error("Anim: ", source, " ", ptr, "/clip: expected a path under content/ or a clip object");
        }
        c.states.push_back(std::move(s));
    }
}

// Returns a state index, -1 for "any" where that is allowed, or -2 after a logged error. With
// `allowAny` the word "any" wins over a state of that name; without it, "any" is looked up like
// other names.
int StateIndex(const json& v, const std::string& what, const std::string& ptr, const std::string& source,
               const AnimatorController& c, bool allowAny) {
    if (!v.is_string()) {
        Log::Error("Anim: ", source, " ", ptr, "/", what, ": expected a state name");
        return -2;
    }
    std::string n = v.get<std::string>();
    if (allowAny && n == "any") return -1;
    int i = c.FindState(n);
    if (i < 0) Log::Error("Anim: ", source, " ", ptr, "/", what, ": no state called \"", n, "\"");
    // FindState's -1 has to become -2 here, or a misspelled "from" would turn into a transition
    // from any state.
    return i < 0 ? -2 : i;
}

// Appends transitions in array order, which is their priority. The index in a logged pointer is
// the position in the JSON, which runs ahead of the index in c.transitions once an entry has been
// skipped.
void ParseTransitions(const json& tj, const std::string& source, AnimatorController& c) {
    if (!tj.is_array()) {
        Log::Error("Anim: ", source, " /transitions: expected an array");
        return;
    }
    for (size_t i = 0; i < tj.size(); ++i) {
        const json& t = tj[i];
        std::string ptr = "/transitions/" + std::to_string(i);
        if (!t.is_object() || !t.contains("from") || !t.contains("to")) {
            Log::Error("Anim: ", source, " ", ptr, ": expected {\"from\", \"to\", \"when\", \"exitTime\"}; skipped");
            continue;
        }
        AnimTransition tr;
        tr.from = StateIndex(t["from"], "from", ptr, source, c, true);
        tr.to = StateIndex(t["to"], "to", ptr, source, c, false);
        // `from` may be -1 (any state), so just -2 rejects it; `to` must be a real index.
        if (tr.from == -2 || tr.to < 0) continue;
        bool ok = true;
        if (auto w = t.find("when"); w != t.end()) {
            // A lone string is wrapped in a list so that both forms share the loop below.
            json list = w->is_string() ? json::array({*w}) : *w;
            if (!list.is_array()) {
                Log::Error("Anim: ", source, " ", ptr, "/when: expected \"Param\", \"!Param\" or a list of them");
                continue;
            }
            for (size_t k = 0; k < list.size(); ++k) {
                std::string cond = list[k].is_string() ? list[k].get<std::string>() : "";
                // "!Open" looks up "Open" and wants false, giving {index, false}; plain "Open"
                // gives {index, true}.
                bool negate = !cond.empty() && cond[0] == '!';
                std::string pname = negate ? cond.substr(1) : cond;
                int p = c.FindParam(pname);
                if (p < 0) {
                    Log::Error("Anim: ", source, " ", ptr, "/when/", k, ": no parameter called \"", pname,
                               "\"; declare it under \"parameters\"; transition skipped");
                    // One bad condition drops the whole transition. Leaving out just the condition
                    // would let the transition fire in cases its author had excluded. The flag is
                    // needed because `break` leaves the inner loop alone.
                    ok = false;
                    break;
                }
                if (negate && c.parameters[size_t(p)].type == AnimParamType::Trigger) {
                    Log::Error("Anim: ", source, " ", ptr, "/when/", k, ": a trigger cannot be negated; transition skipped");
                    ok = false;
                    break;
                }
                tr.conditions.push_back({p, !negate});
            }
        }
        if (!ok) continue;
        if (auto e = t.find("exitTime"); e != t.end()) {
            if (e->is_number() && e->get<float>() >= 0) {
                tr.hasExitTime = true;
                tr.exitTime = e->get<float>();
            } else {
                // hasExitTime stays false here, so the transition goes on with its conditions
                // alone, or is dropped below if it has none.
                Log::Error("Anim: ", source, " ", ptr, "/exitTime: expected a share of the clip >= 0 (1 = its end)");
            }
        }
        tr.canTransitionToSelf = t.value("toSelf", false);
        if (auto d = t.find("duration"); d != t.end()) {
            if (d->is_number() && d->get<float>() >= 0) tr.duration = d->get<float>();
            else Log::Error("Anim: ", source, " ", ptr, "/duration: expected seconds >= 0; using a cut");
        }
        // With neither a condition nor an exit time, nothing would hold the transition back and
        // its state would be left at the first check. An empty "when" list ends up here too.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            Log::Error("Anim: ", source, " ", ptr, ": a transition needs \"when\" or \"exitTime\"; skipped");
            continue;
        }
        // Events belong to the state that plays them: one left before its clip reaches an
        // event never raises it (a press that leaves before DoActive would never act).
        if (tr.hasExitTime && tr.from >= 0)
            if (const AnimationClip* clip = c.states[size_t(tr.from)].clip.get(); clip && !clip->loop)
                for (const AnimEvent& e : clip->events)
                    if (e.time > tr.exitTime * clip->length + 1e-4f) {
                        // For a 2 s clip and an exitTime of 0.5 the state is left at 1 s, so an
                        // event at 1.2 s is reported. The 1e-4 margin keeps rounding from
                        // reporting an event placed right at the exit. The transition is kept, and
                        // the first such event is enough for the warning.
                        Log::Warning("Anim: ", source, " ", ptr, "/exitTime: leaves \"", c.states[size_t(tr.from)].name,
                                     "\" at ", tr.exitTime * clip->length, " s, before its event ", e.function, " at ",
                                     e.time, " s, which then never fires; raise the exit time or move the event");
                        break;
                    }
        c.transitions.push_back(std::move(tr));
    }
}

}  // namespace

// The name is set before anything is parsed because inline clips build theirs from it. When the
// root isn't an object, the result is a controller without states, so callers can't take a
// non-null result to mean there is a state to play.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, const std::string& name,
                                                                 const std::string& source) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (!j.is_object()) {
        Log::Error("Anim: ", source, ": a controller is an object with \"states\"; using an empty one");
        return c;
    }
    if (j.contains("parameters")) ParseParameters(j["parameters"], source, *c);
    if (j.contains("states")) ParseStates(j["states"], source, *c);
    if (c->states.empty()) Log::Error("Anim: ", source, " /states: a controller needs at least one state");
    if (auto e = j.find("entry"); e != j.end()) {
        // A non-string entry is treated like an unknown name, and entryState keeps its default of
        // 0.
        int i = e->is_string() ? c->FindState(e->get<std::string>()) : -1;
        if (i < 0) Log::Error("Anim: ", source, " /entry: no such state; starting in the first one");
        else c->entryState = i;
    }
    if (j.contains("transitions")) ParseTransitions(j["transitions"], source, *c);
    if (auto r = j.find("realTime"); r != j.end()) {
        if (r->is_boolean()) c->realTime = r->get<bool>();
        else Log::Error("Anim: ", source, " /realTime: expected true or false");
    }
    return c;
}

namespace {
// A function-local static, so the map is built on first use. A null value in it marks a path that
// failed to read.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}
}  // namespace

// A failed read is cached as null as well, so the file isn't tried again until Clear. A file that
// reads but has bad fields still gives a controller.
std::shared_ptr<const AnimatorController> AnimatorControllers::Get(std::string_view path) {
    std::string key(path);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    json j;
    std::shared_ptr<const AnimatorController> c;
    if (ReadJsonFile(key, j, "controller")) c = AnimatorController::FromJson(j, key, key);
    cache().emplace(key, c);
    return c;
}

// Drops the cache's references only: a controller still held elsewhere lives on, and the next Get
// for its path parses a separate, new one.
void AnimatorControllers::Clear() { cache().clear(); }

}  // namespace engine

