// The colours of scenery pieces, as indices into a piece's `listColor`.
#pragma once

namespace kegloop {

enum class ObjectColor { brown = 0, blue = 1, pink = 2, green = 3, yellow = 4, orange = 5 };

}  // namespace kegloop
