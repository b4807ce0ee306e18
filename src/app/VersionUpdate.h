// The version notice. For now it takes the published version from the remote settings.
#pragma once

#include <string>

namespace kegloop {

class VersionUpdate {
public:
    static void UpdateVersion(const std::string& version);
    static const std::string& remoteVersion();
};

}  // namespace kegloop
