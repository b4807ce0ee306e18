/*
 * Turns clip JSON into sampled curves and timed events, and caches the result by path.
 * AnimationClips::Get reads a file through ReadJsonFile and passes the JSON to
 * AnimationClip::FromJson, which sends each track to ParseTrack and then sorts the events and
 * works out the length. ParseTrack splits a vector property into one curve per channel, with
 * ParseValue decoding each key. Bad tracks, keys and events are logged and dropped one by one, so
 * the rest of the clip still plays. AnimCurve::Sample relies on the key order that ParseTrack
 * enforces.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"

namespace engine {

using nlohmann::json;

float AnimCurve::Sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Clips hold a few keys per curve: a linear walk beats a binary search here.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    const AnimKey& a = keys[i - 1];
    const AnimKey& b = keys[i];
    // The walk stops at the first key not earlier than `time`, so b's value is taken only when
    // `time` lands exactly on b; anywhere before it a's value holds.
    if (b.step || Discrete()) return time >= b.time ? b.value : a.value;
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1;
    return a.value + (b.value - a.value) * Evaluate(b.ease, u);
}

namespace {

// Maps a property name in the JSON to the first enum value it drives and to the number of
// consecutive enum values, one per channel, that follow from there.
struct PropertyName {
    const char* name;
    AnimProperty first;
    int channels;
};
// ParseTrack reaches the further channels by adding 1, 2 or 3 to `first`, so the X, Y, Z and R, G,
// B, A groups must stay adjacent and in this order in AnimProperty.
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::PositionX, 3}, {"position.x", AnimProperty::PositionX, 1},
    {"position.y", AnimProperty::PositionY, 1}, {"position.z", AnimProperty::PositionZ, 1},
    {"rotation", AnimProperty::Rotation, 1},  {"scale", AnimProperty::ScaleX, 3},
    {"scale.x", AnimProperty::ScaleX, 1},     {"scale.y", AnimProperty::ScaleY, 1},
    {"color", AnimProperty::ColorR, 4},       {"alpha", AnimProperty::Alpha, 1},
    {"active", AnimProperty::Active, 1},      {"sprite", AnimProperty::Sprite, 1},
};

// Takes "#rrggbb", "#rrggbbaa" or an array of 3 or 4 numbers. Array channels are used as they
// stand, neither divided by 255 nor clamped. `out` may be partly written when this returns false.
bool ParseColor(const json& v, float out[4]) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // std::stoul stops quietly at the first character that is not a hex digit and throws if
        // there is none at the start, so every digit is checked first.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        unsigned long bits = std::stoul(s.substr(1), nullptr, 16);
        // Six digits get an opaque alpha byte, so both forms unpack alike: "#ff8000" becomes
        // 0xff8000ff, which gives red 1, green 128/255, blue 0 and alpha 1.
        if (s.size() == 7) bits = (bits << 8) | 0xff;
        for (int c = 0; c < 4; ++c) out[c] = float((bits >> (24 - 8 * c)) & 0xff) / 255.0f;
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (size_t c = 0; c < v.size(); ++c) {
            if (!v[c].is_number()) return false;
            out[c] = v[c].get<float>();
        }
        if (v.size() == 3) out[3] = 1;
        return true;
    }
    return false;
}

// Reads one key's value into `out` (channels of the property); false when it does not fit.
bool ParseValue(const json& v, const PropertyName& p, float out[4], std::string& text) {
    if (p.first == AnimProperty::Sprite) {
        if (!v.is_string()) return false;
        text = v.get<std::string>();
        return true;
    }
    if (p.first == AnimProperty::Active) {
        if (v.is_boolean()) out[0] = v.get<bool>() ? 1.0f : 0.0f;
        else if (v.is_number()) out[0] = v.get<float>() > 0.5f ? 1.0f : 0.0f;
        else return false;
        return true;
    }
    if (p.first == AnimProperty::ColorR) return ParseColor(v, out);
    if (p.channels == 1) {
        if (!v.is_number()) return false;
        out[0] = v.get<float>();
        return true;
    }
    // position and scale: [x, y] or [x, y, z]; a single number scales evenly
    if (v.is_number() && p.first == AnimProperty::ScaleX) {
        out[0] = out[1] = out[2] = v.get<float>();
        return true;
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (size_t c = 0; c < v.size(); ++c) {
        if (!v[c].is_number()) return false;
        out[c] = v[c].get<float>();
    }
    // NaN marks the channel as absent, and ParseTrack skips it. A 0 here would become a real key
    // and pull the node's z to 0.
    if (v.size() == 2) out[2] = std::numeric_limits<float>::quiet_NaN();  // z not keyed
    return true;
}

// Appends the track's curves to the clip, one per channel, then fills them key by key. `ptr` is
// the track's JSON pointer and is used only in log messages.
void ParseTrack(const json& tj, const std::string& ptr, const std::string& source, AnimationClip& clip) {
    if (!tj.is_object()) {
        Log::Error("Anim: ", source, " ", ptr, ": expected a track object; skipped");
        return;
    }
    std::string prop = tj.value("property", std::string());
    const PropertyName* p = nullptr;
    for (const PropertyName& candidate : kProperties)
        if (prop == candidate.name) p = &candidate;
    if (!p) {
        Log::Error("Anim: ", source, " ", ptr, "/property: unknown property \"", prop,
                   "\" (position, position.x/y/z, rotation, scale, scale.x/y, color, alpha, active, sprite); skipped");
        return;
    }
    auto keys = tj.find("keys");
    if (keys == tj.end() || !keys->is_array() || keys->empty()) {
        Log::Error("Anim: ", source, " ", ptr, "/keys: expected a non-empty array of {\"t\", \"v\"}; skipped");
        return;
    }
    std::string path = tj.contains("path") && tj["path"].is_string() ? tj["path"].get<std::string>() : "";
    std::string component =
        tj.contains("component") && tj["component"].is_string() ? tj["component"].get<std::string>() : "";
    // This track's curves start here. Channel c is found at first + c while keys are read, so no
    // curve may be removed before the key loop has ended.
    size_t first = clip.curves.size();
    for (int c = 0; c < p->channels; ++c) {
        AnimCurve curve;
        curve.path = path;
        curve.component = component;
        curve.property = AnimProperty(int(p->first) + c);
        clip.curves.push_back(std::move(curve));
    }
    // Starts below zero so that a first key at 0 passes. Keys with equal times are accepted, which
    // allows a sudden jump: the earlier one ends its segment and the later one starts the next.
    float lastTime = -1;
    for (size_t k = 0; k < keys->size(); ++k) {
        const json& kj = (*keys)[k];
        std::string kptr = ptr + "/keys/" + std::to_string(k);
        if (!kj.is_object() || !kj.contains("t") || !kj["t"].is_number() || !kj.contains("v")) {
            Log::Error("Anim: ", source, " ", kptr, ": expected {\"t\": seconds, \"v\": value}; key skipped");
            continue;
        }
        float t = kj["t"].get<float>();
        if (t < lastTime || t < 0) {
            Log::Error("Anim: ", source, " ", kptr, "/t: keys must be in time order from 0; key skipped");
            continue;
        }
        float v[4] = {0, 0, 0, 1};
        std::string text;
        if (!ParseValue(kj["v"], *p, v, text)) {
            Log::Error("Anim: ", source, " ", kptr, "/v: not a value for \"", prop, "\"; key skipped");
            continue;
        }
        AnimKey key;
        key.time = t;
        if (auto e = kj.find("ease"); e != kj.end()) {
            std::string name = e->is_string() ? e->get<std::string>() : "";
            if (name == "step") key.step = true;
            else if (!ParseEase(name, key.ease))
                Log::Error("Anim: ", source, " ", kptr, "/ease: unknown ease \"", name,
                           "\" (step, linear, inQuad, outBack...); using linear");
        }
        // Moves on only for a key that was accepted, so a bad key does not block those after it.
        // With times 0, 2, 1, 3 the key at 1 is dropped and the key at 3 is kept.
        lastTime = t;
        for (int c = 0; c < p->channels; ++c) {
            if (std::isnan(v[c])) continue;
            AnimCurve& curve = clip.curves[first + size_t(c)];
            key.value = v[c];
            // A sprite key stores its path in `strings` and the path's index as its value: the
            // first accepted key gets 0, the second 1. Repeated paths get an entry each.
            if (p->first == AnimProperty::Sprite) {
                key.value = float(curve.strings.size());
                curve.strings.push_back(text);
            }
            curve.keys.push_back(key);
        }
    }
    // Drop channels without keys (a 2D position has no z curve).
    for (size_t i = clip.curves.size(); i-- > first;)
        if (clip.curves[i].keys.empty()) clip.curves.erase(clip.curves.begin() + long(i));
}

// Integers are tested first because is_number is true for them too: 3 arrives as an int and 3.0 as
// a float. Booleans, null, arrays and objects give a default-constructed argument.
MethodArg ParseArg(const json& a) {
    if (a.is_number_integer()) return a.get<int>();
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    return {};
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, const std::string& name, const std::string& source) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (!j.is_object()) {
        Log::Error("Anim: ", source, ": a clip is an object with \"tracks\" and \"events\"; using an empty clip");
        return clip;
    }
    if (auto tracks = j.find("tracks"); tracks != j.end()) {
        if (!tracks->is_array()) Log::Error("Anim: ", source, " /tracks: expected an array");
        else
            for (size_t i = 0; i < tracks->size(); ++i)
                ParseTrack((*tracks)[i], "/tracks/" + std::to_string(i), source, *clip);
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) Log::Error("Anim: ", source, " /events: expected an array");
        for (size_t i = 0; events->is_array() && i < events->size(); ++i) {
            const json& ej = (*events)[i];
            if (!ej.is_object() || !ej.contains("t") || !ej["t"].is_number() || !ej.contains("fn") ||
                !ej["fn"].is_string() || ej["t"].get<float>() < 0) {
                Log::Error("Anim: ", source, " /events/", i,
                           ": expected {\"t\": seconds, \"fn\": \"Method\", \"arg\": optional}; skipped");
                continue;
            }
            AnimEvent e;
            e.time = ej["t"].get<float>();
            e.function = ej["fn"].get<std::string>();
            if (ej.contains("arg")) e.arg = ParseArg(ej["arg"]);
            clip->events.push_back(std::move(e));
        }
    }
    // Events may stand in any order in the file. The stable sort keeps file order for events at
    // the same time, so they also fire in that order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    // Without a "length" the clip ends at its last key or event, whichever is later: a last key at
    // 1.2 s and an event at 1.5 s give 1.5 s. An explicit "length" replaces this and may be
    // shorter or longer.
    float last = 0;
    for (const AnimCurve& c : clip->curves)
        if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    for (const AnimEvent& e : clip->events) last = std::max(last, e.time);
    clip->length = last;
    if (auto len = j.find("length"); len != j.end()) {
        if (len->is_number() && len->get<float>() >= 0) clip->length = len->get<float>();
        else Log::Error("Anim: ", source, " /length: expected seconds >= 0; using ", last);
    }
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (loop->is_boolean()) clip->loop = loop->get<bool>();
        else Log::Error("Anim: ", source, " /loop: expected true or false");
    }
    for (const AnimEvent& e : clip->events)
        if (e.time > clip->length)
            Log::Warning("Anim: ", source, ": event \"", e.function, "\" at ", e.time, " s lies after the clip's end (",
                         clip->length, " s) and never fires");
    return clip;
}

constexpr size_t kMaxAnimBytes = 16u << 20;  // clips and controllers are small JSON files

// `what` names the kind of file in the error text. `out` is assigned only once the whole text has
// parsed, so it keeps its old content on failure.
bool ReadJsonFile(const std::string& path, json& out, const char* what) {
    std::string text;
    FileRead read = ReadFileCapped(ArtCache::Resolve(path), kMaxAnimBytes, text);
    if (read != FileRead::Ok) {
        Log::Error("Anim: the ", what, " ", ArtCache::Resolve(path), " ", FileReadWhy(read, kMaxAnimBytes),
                   "; check the path under content/");
        return false;
    }
    try {
        // The two flags turn on exceptions, which the handler below needs for its message, and the
        // skipping of comments in the file.
        out = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {
        Log::Error("Anim: ", path, " is not valid JSON: ", e.what());
        return false;
    }
    return true;
}

namespace {
std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& clipCache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> c;
    return c;
}
}  // namespace

// A file that can't be read or parsed is cached as null too, so its error is logged once and the
// disk is not tried again until Clear. Valid JSON that is not an object gives an empty clip
// instead of null.
std::shared_ptr<const AnimationClip> AnimationClips::Get(std::string_view path) {
    std::string key(path);
    auto it = clipCache().find(key);
    if (it != clipCache().end()) return it->second;
    json j;
    std::shared_ptr<const AnimationClip> clip;
    if (ReadJsonFile(key, j, "clip")) clip = AnimationClip::FromJson(j, key, key);
    clipCache().emplace(key, clip);
    return clip;
}

// Drops only the cache's own references: clips held elsewhere stay alive, and the next Get reads
// the file again.
void AnimationClips::Clear() { clipCache().clear(); }

}  // namespace engine
