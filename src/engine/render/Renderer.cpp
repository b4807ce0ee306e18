/*
 * Keeps one shared list of sorting layer names and gives each renderer its place in it, cached
 * until its name changes or SortingLayers::Set bumps the version.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}
std::vector<std::string>& Reported() {
    static std::vector<std::string> reported;
    return reported;
}
int gVersion = 0;
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    // An empty list would leave index 0, where unknown names go, without a layer.
    if (names.empty()) names.push_back("Default");
    LayerNames() = std::move(names);
    ++gVersion;
}

const std::vector<std::string>& SortingLayers::Names() { return LayerNames(); }

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    auto& reported = Reported();
    if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
        reported.emplace_back(name);
        Log::Error("Render: unknown sorting layer \"", name, "\" (add it with SortingLayers::Set); drawing it as layer 0");
    }
    return 0;
}

int Renderer::SortingLayerIndex() const {
    // The cache remembers the list version in the index's upper bits.
    if (cachedIndex_ < 0 || cachedName_ != sortingLayerName || (cachedIndex_ >> 16) != (gVersion & 0x7fff)) {
        cachedName_ = sortingLayerName;
        // Version 3 and index 2 are kept as 3 << 16 | 2 = 196610. Masking the version to 15 bits
        // keeps the sign bit clear, so the result never looks like the unset -1.
        cachedIndex_ = ((gVersion & 0x7fff) << 16) | SortingLayers::IndexOf(sortingLayerName);
    }
    return cachedIndex_ & 0xffff;
}

}  // namespace engine
