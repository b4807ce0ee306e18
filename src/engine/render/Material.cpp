/*
 * Stores named float and vector settings in lists searched from the front, and hands out shared
 * materials by name. Setters overwrite a match or append, so they do not repeat a name within a
 * list.
 */
#include "engine/render/Material.h"

#include <map>

namespace engine {

std::shared_ptr<Material> Material::Shared(std::string_view name) {
    // The map holds a reference, so a material once made lasts for the program and a change to it
    // is seen by everyone using that name. std::less<> allows look-up by string_view without
    // building a string.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> shared;
    auto it = shared.find(name);
    if (it != shared.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->name = std::string(name);
    shared.emplace(std::string(name), m);
    return m;
}

bool Material::HasProperty(std::string_view property) const {
    for (auto& f : floats)
        if (f.name == property) return true;
    for (auto& v : vectors)
        if (v.name == property) return true;
    return false;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    for (auto& f : floats)
        if (f.name == property) return f.value;
    return fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& f : floats)
        if (f.name == property) {
            f.value = value;
            return;
        }
    floats.push_back({std::string(property), value});
}

Vec3 Material::GetVector(std::string_view property, float* w) const {
    for (auto& v : vectors)
        if (v.name == property) {
            if (w) *w = v.w;
            return v.value;
        }
    if (w) *w = 0;
    return {};
}

void Material::SetVector(std::string_view property, Vec3 value, float w) {
    for (auto& v : vectors)
        if (v.name == property) {
            v.value = value;
            v.w = w;
            return;
        }
    vectors.push_back({std::string(property), value, w});
}

}  // namespace engine
