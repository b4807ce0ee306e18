/*
 * Keeps the published version in one process-wide string, which stays empty until UpdateVersion
 * first runs and is overwritten by each call.
 */
#include "app/VersionUpdate.h"

#include "engine/core/Log.h"

namespace kegloop {

namespace {
std::string gRemote;
}

void VersionUpdate::UpdateVersion(const std::string& version) {
    gRemote = version;
    engine::Log::Info("VersionUpdate: published version ", version);
}

const std::string& VersionUpdate::remoteVersion() { return gRemote; }

}  // namespace kegloop
