// Art references. A sprite is an SVG file with its pixels-per-unit and pivot (declared on
// the file's root element, see ArtCache.h); fields name it by path under content/.
#pragma once

#include <string>

#include "engine/core/Fields.h"

namespace engine {

/// A field that names an SVG under content/ ("art/engine/ball.svg").
class ArtRef : public AssetRefBase {
public:
    ArtRef() = default;
    ArtRef(std::string path) { path_ = std::move(path); }  // NOLINT: paths read naturally
    const char* Kind() const override { return "art"; }
};

}  // namespace engine
