/*
 * Decides whether a window is drawn by software or by the GPU, from signals that can be read
 * without loading GL. ChooseWindowPath tries them in order of authority and returns at the first
 * that settles it, with the reason as text. The renderer-string test stands apart and takes a name
 * obtained once GL is running.
 */
#include "engine/platform/WindowPath.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
std::string Lower(std::string s) {
    // tolower is undefined for negative values, so bytes are taken as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

bool IsSoftwareRasterizer(const std::string& glRenderer) {
    std::string r = Lower(glRenderer);
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "gdi generic", "swiftshader"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

bool MachineHasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    // With an error code, a missing /dev/dri gives an empty range instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind("renderD", 0) == 0 || n.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;  // elsewhere the GL renderer string decides
#endif
}

WindowPath ChooseWindowPath(const WindowPathProbe& p) {
    auto env = [&](const char* name) -> std::string {
        const char* v = p.getenv ? p.getenv(name) : std::getenv(name);
        return v ? v : "";
    };
    if (p.choice == WindowPathChoice::Software) return {true, "asked for with --software"};
    if (p.choice == WindowPathChoice::Gpu) return {false, "asked for with --gpu"};
    if (p.videoDriver == "dummy" || p.videoDriver == "offscreen")
        return {true, "the " + p.videoDriver + " video driver has no screen"};
    std::string always = env("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty, "0" and "false" in any letter case leave the switch off; "1" or "yes" turns it
    // on.
    if (!always.empty() && always != "0" && Lower(always) != "false")
        return {true, "LIBGL_ALWAYS_SOFTWARE is set"};
    std::string gallium = Lower(env("GALLIUM_DRIVER"));
    if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr")
        return {true, "GALLIUM_DRIVER is " + gallium};
    bool gpu = p.hasGpuDevice ? p.hasGpuDevice() : MachineHasGpuDevice();
    if (!gpu) return {true, "no GPU device (/dev/dri, /dev/nvidia*)"};
    return {false, "a GPU device is present"};
}

}  // namespace engine
