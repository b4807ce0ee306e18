// What an animator's colour, alpha and sprite keys drive on components other than the
// render layer's own renderers (UI images, labels, canvas groups implement it).
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class AnimatedVisual {
public:
    virtual ~AnimatedVisual() = default;
    virtual Color AnimatedColor() const = 0;
    virtual void SetAnimatedColor(Color c) = 0;
    /// Sprite keys (a path under content/); ignored by visuals without a sprite.
    virtual void SetAnimatedSprite(const std::string& /*path*/) {}
    virtual std::string AnimatedSprite() const { return {}; }
};

}  // namespace engine
