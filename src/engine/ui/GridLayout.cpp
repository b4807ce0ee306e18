/*
 * Computes a column count from the width, then writes each child's anchors, size and position for
 * Canvas to read as it walks them.
 */
#include "engine/ui/GridLayout.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayout::ColumnsFor(float width) const {
    if (columns > 0) return columns;
    float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    // The last column needs no gap after it, hence the added spacing: width 320, cells of 100 and
    // gaps of 10 give 330 / 110 = 3.
    return std::max(1, int(std::floor((width - paddingLeft + spacing.x) / step)));
}

void GridLayout::Arrange(Node& n, Vec2 size) const {
    int cols = ColumnsFor(size.x);
    float used = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    float left = centerRows ? (size.x - used) * 0.5f : paddingLeft;
    int index = 0;
    for (auto& ch : n.children()) {
        if (!ch->activeSelf()) continue;
        RectTransform* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        int col = index % cols, row = index / cols;
        // Skipped children take no index, so they leave no hole.
        ++index;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        float x = left + float(col) * (cellSize.x + spacing.x) + cellSize.x * rt->pivot.x;
        // Row 1 with cells of 100, gaps of 10, no padding and a centred pivot gives -160.
        float y = -(paddingTop + float(row) * (cellSize.y + spacing.y) + cellSize.y * (1 - rt->pivot.y));
        Vec3 p = ch->localPosition();
        if (p.x != x || p.y != y) ch->SetLocalPosition({x, y, p.z});
    }
}

}  // namespace engine
