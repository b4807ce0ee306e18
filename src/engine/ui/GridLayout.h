// Arranges the active children of its node in a grid of equal cells, row by row from the
// top left: `columns` per row (0: as many as fit the width). Each child's anchors go to
// the top left, its size to the cell and its anchored position to its cell, every layout.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace engine {

class GridLayout : public Component {
    ENGINE_COMPONENT(GridLayout)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;
    float paddingLeft = 0, paddingTop = 0;
    bool centerRows = false;  // centre the grid's columns in the width

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("columns", columns);
        v("paddingLeft", paddingLeft);
        v("paddingTop", paddingTop);
        v("centerRows", centerRows);
    }

    /// Columns used for a rectangle `width` canvas units wide.
    int ColumnsFor(float width) const;
    /// Places the children of `n`, whose rectangle is `size` canvas units.
    void Arrange(Node& n, Vec2 size) const;
};

}  // namespace engine
