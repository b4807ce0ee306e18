// Base of everything a camera draws. The render system gathers enabled renderers on
// active nodes each frame and draws them back to front by sorting layer, then sorting
// order, then depth (larger world z is farther), then tree order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class RenderContext;

/// The named sorting layers, back to front. Index 0 is "Default" unless set otherwise.
class SortingLayers {
public:
    /// Replaces the list (back to front).
    static void Set(std::vector<std::string> names);
    /// Position of `name` in the list; unknown names log once and sort as 0.
    static int IndexOf(std::string_view name);
    static const std::vector<std::string>& Names();
};

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v("sortingLayer", sortingLayerName);
        v("sortingOrder", sortingOrder);
    }

    /// Draws in the pass's camera space (ctx.WorldToPixel).
    virtual void Draw(RenderContext& ctx) = 0;

    /// The sorting layer's index (cached while the name stays the same).
    int SortingLayerIndex() const;

private:
    mutable std::string cachedName_;
    mutable int cachedIndex_ = -1;
};

}  // namespace engine
