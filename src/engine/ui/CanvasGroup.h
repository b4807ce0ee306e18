// Fades and blocks a whole UI subtree: its alpha multiplies every graphic below, and with
// `blocksRaycasts` off nothing below takes the pointer. Animator alpha keys reach it.
#pragma once

#include "engine/anim/AnimatedVisual.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class CanvasGroup : public Component, public AnimatedVisual {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool blocksRaycasts = true;

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v("alpha", alpha);
        v("blocksRaycasts", blocksRaycasts);
    }
    Color AnimatedColor() const override { return {1, 1, 1, alpha}; }
    void SetAnimatedColor(Color c) override { alpha = c.a; }
};

}  // namespace engine
