#pragma once

#include <string>

namespace kegloop {

/// This build's version text ("0.1.0"), from the project's version.
inline std::string AppVersion() {
#ifdef KEGLOOP_VERSION
    return KEGLOOP_VERSION;
#else
    return "0.0.0";
#endif
}

}  // namespace kegloop
