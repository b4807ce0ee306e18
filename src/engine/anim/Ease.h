// Easing curves: progress 0..1 in, shaped progress out (Back and Elastic overshoot).
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

/// `t` shaped by `ease` (t is clamped to 0..1 first).
float Evaluate(Ease ease, float t);
/// The ease called `name` ("linear", "outQuad", "inOutBack"... case-insensitive); false
/// when there is none.
bool ParseEase(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace engine
