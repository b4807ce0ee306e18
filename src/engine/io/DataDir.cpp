/*
 * Settles on one directory for the save and makes sure it exists. ResolveDataDir takes the first
 * source with a non-empty name, trims it and passes it to MakeDirectories. If that fails it
 * returns empty and does not try the next source.
 */
#include "engine/io/DataDir.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool MakeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash: /a/b makes /a, then /a/b once find
        // returns npos, which also ends the loop.
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty() || path == "/") continue;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::Error("data dir: cannot make ", path, ": ", std::strerror(errno));
            return false;
        }
    }
    // mkdir reports EEXIST for a plain file too, so the final path still has to prove a folder.
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        Log::Error("data dir: ", dir, " is not a folder; pass another one with --data-dir DIR");
        return false;
    }
    return true;
}

static std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string ResolveDataDir(std::string_view commandLineDir) {
    std::string dir(commandLineDir);
    if (dir.empty()) {
        if (const char* env = std::getenv("KEGLOOP_DATA_DIR"); env && *env) dir = env;
    }
    if (dir.empty()) {
        // SDL makes this folder itself; it needs no SDL_Init.
        if (char* pref = SDL_GetPrefPath("kegloop", "Kegloop")) {
            dir = pref;
            SDL_free(pref);
        } else {
            Log::Error("data dir: no per-user folder (", SDL_GetError(),
                       "); pass one with --data-dir DIR or KEGLOOP_DATA_DIR");
            return {};
        }
    }
    dir = Trimmed(std::move(dir));
    if (!MakeDirectories(dir)) return {};
    return dir;
}

}  // namespace engine
