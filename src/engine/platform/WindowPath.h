// How a window is drawn: through the GPU (SDL's GL renderer) or by SDL's software
// renderer straight into the window surface with framebuffer acceleration off. A GL that
// is itself a CPU rasterizer (Mesa's llvmpipe, softpipe) costs about four times the CPU
// and three times the memory of the software renderer for the same picture, and 70 ms of
// start-up for its JIT, so such machines take the software path.
//
// The choice is made in two steps. Before any GL is loaded, what can be seen for free:
// the command line, the video driver, Mesa's own switches and whether the machine has a
// GPU device at all. When that leaves the GPU possible, the GL renderer is made and its
// renderer string read; a software rasterizer there sends the window back to the
// software path (that probe is the only case that pays for GL).
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class WindowPathChoice { Auto, Software, Gpu };

struct WindowPath {
    bool software = false;
    std::string reason;   ///< why, for the first log line
};

struct WindowPathProbe {
    WindowPathChoice choice = WindowPathChoice::Auto;
    std::string videoDriver;                                        ///< SDL's current video driver
    std::function<const char*(const char*)> getenv;                 ///< null: the process environment
    std::function<bool()> hasGpuDevice;                             ///< null: looks under /dev
};

/// The path decided before GL is touched: software when asked, on a screenless driver,
/// when Mesa is told to rasterize in software, or when the machine has no GPU device.
WindowPath ChooseWindowPath(const WindowPathProbe& probe);

/// True when a GL renderer string names a CPU rasterizer ("llvmpipe (LLVM 15.0.6, 256
/// bits)", "softpipe", "Software Rasterizer", Microsoft's "GDI Generic", SwiftShader).
bool IsSoftwareRasterizer(const std::string& glRenderer);

/// True when /dev holds a DRM or NVIDIA device node.
bool MachineHasGpuDevice();

}  // namespace engine
