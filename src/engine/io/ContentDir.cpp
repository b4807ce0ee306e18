/*
 * Finds the folder that holds scenes/main.json by testing candidates in a fixed order and
 * recording each one it tries. FindContentDir takes the executable's folder as an argument, which
 * ExecutableDir can supply, and runs candidates through IsContentDir until one passes. The
 * result's dir stays empty on failure, and Where turns the record into text for the error.
 */
#include "engine/io/ContentDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

bool IsContentDir(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(fs::path(dir) / "scenes" / "main.json", ec);
}

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    return exe.parent_path().string();
}

std::string ContentDirSearch::Where() const {
    std::string s;
    for (const std::string& l : looked) s += (s.empty() ? "" : ", ") + l;
    return s;
}

ContentDirSearch FindContentDir(const std::string& flag, const std::string& exeDir) {
    ContentDirSearch r;
    auto tryDir = [&r](const fs::path& dir, const char* why) {
        std::error_code ec;
        // Resolves the .. of the install path, so an executable in /opt/bin gives
        // /opt/share/kegloop. weakly_canonical also accepts a path that does not exist.
        fs::path p = fs::weakly_canonical(dir, ec);
        if (ec) p = dir;
        r.looked.push_back(p.string() + " (" + why + ")");
        if (!IsContentDir(p.string())) return false;
        r.dir = p.string();
        return true;
    };
    // Asked for by name: that folder or nothing, rather than some other copy of the game.
    if (!flag.empty()) {
        tryDir(flag, "--content-dir");
        return r;
    }
    // A variable that is set but empty counts as not given.
    if (const char* env = std::getenv("KEGLOOP_CONTENT_DIR"); env && *env) {
        tryDir(env, "KEGLOOP_CONTENT_DIR");
        return r;
    }
    if (exeDir.empty()) return r;
    fs::path exe(exeDir);
    if (tryDir(exe / ".." / "share" / "kegloop", "installed beside the executable")) return r;
    if (tryDir(exe / "content", "the build tree's link to the source")) return r;
#ifdef KEGLOOP_BUILD_TO_CONTENT
    tryDir(exe / KEGLOOP_BUILD_TO_CONTENT, "the source tree beside the build tree");
#endif
    return r;
}

}  // namespace engine
