// Screenshots through the platform: the renderer installs how a frame is written.
#pragma once

#include <functional>
#include <string>

namespace kegloop {

class Screenshot {
public:
    using Writer = std::function<bool(const std::string& path, int width, int height)>;
    /// Set by start-up to the renderer's PNG writer; none: screenshots are refused (logged).
    static void SetWriter(Writer writer, std::string directory);
    /// Writes the next frame at `width` x `height` pixels as screenshot-<n>.png.
    static void TakeScreenshot_Static(int width, int height);
};

}  // namespace kegloop
