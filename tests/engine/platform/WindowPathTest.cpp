// Which way a window is drawn: the software renderer where GL would only be a CPU
// rasterizer, the GPU otherwise; the command line wins.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/WindowPath.h"

using namespace engine;

// Checks the choice between software and GPU drawing with tables of cases, without opening a
// window. The first test fills a WindowPathProbe with a made-up driver name, environment and GPU
// answer, so the result does not depend on the machine running it. The second test covers the
// other source of knowledge, the renderer string that GL reports.
TEST(WindowPath, SoftwareWhereGlWouldBeACpuRasterizerGpuOtherwise) {
    struct Case {
        const char* name;
        WindowPathChoice choice;
        const char* driver;
        std::map<std::string, std::string> env;
        bool gpuDevice;
        bool software;
    };
    // Each row gives the choice, video driver, environment and GPU presence, then the expected
    // answer. An explicit choice wins both ways: Gpu stays on the GPU path even with no device,
    // and Software ignores one that is there. The environment rows show that values count and not
    // mere presence, as LIBGL_ALWAYS_SOFTWARE=0 keeps the GPU.
    const Case cases[] = {
        {"a desktop with a GPU", WindowPathChoice::Auto, "x11", {}, true, false},
        {"wayland with a GPU", WindowPathChoice::Auto, "wayland", {}, true, false},
        {"no GPU device (VM, Xvfb, remote desktop)", WindowPathChoice::Auto, "x11", {}, false, true},
        {"--software on a GPU", WindowPathChoice::Software, "x11", {}, true, true},
        {"--gpu without a GPU device", WindowPathChoice::Gpu, "x11", {}, false, false},
        {"--gpu beats Mesa's switch", WindowPathChoice::Gpu, "x11", {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, true, false},
        {"dummy driver", WindowPathChoice::Auto, "dummy", {}, true, true},
        {"offscreen driver", WindowPathChoice::Auto, "offscreen", {}, true, true},
        {"LIBGL_ALWAYS_SOFTWARE=1", WindowPathChoice::Auto, "x11", {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, true, true},
        {"LIBGL_ALWAYS_SOFTWARE=0", WindowPathChoice::Auto, "x11", {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, true, false},
        {"GALLIUM_DRIVER=llvmpipe", WindowPathChoice::Auto, "x11", {{"GALLIUM_DRIVER", "llvmpipe"}}, true, true},
        {"GALLIUM_DRIVER=softpipe", WindowPathChoice::Auto, "x11", {{"GALLIUM_DRIVER", "softpipe"}}, true, true},
        {"GALLIUM_DRIVER=iris", WindowPathChoice::Auto, "x11", {{"GALLIUM_DRIVER", "iris"}}, true, false},
    };
    for (const Case& c : cases) {
        WindowPathProbe probe;
        probe.choice = c.choice;
        probe.videoDriver = c.driver;
        probe.getenv = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            // Returns null for an unset name, as the real getenv does. The pointer stays valid
            // because the map belongs to the case table, which outlives the probe.
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        probe.hasGpuDevice = [&c] { return c.gpuDevice; };
        WindowPath path = ChooseWindowPath(probe);
        EXPECT_EQ(path.software, c.software) << c.name;
        // A reason is required for either outcome, not only when software is chosen.
        EXPECT_FALSE(path.reason.empty()) << c.name;
    }
}

TEST(WindowPath, GlRendererStringsOfCpuRasterizersAreRecognised) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The name may stand anywhere in the string: the zink row has llvmpipe only inside its
    // parentheses. LLVM alone must not count, since a hardware row mentions it too. An empty
    // string is not taken for software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"GDI Generic", true},
        {"Google SwiftShader", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}
