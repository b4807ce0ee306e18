/*
 * Hands web addresses to the desktop. Url::Open passes on only what HttpClient::IsHttpUrl accepts,
 * and gives it to the function set through SetOpener or, when none is set, to xdg-open. That
 * function is one process-wide static without a lock, and with xdg-open a true result means only
 * that the program started.
 */
#include "engine/io/Url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/HttpClient.h"

extern char** environ;

namespace engine {

namespace {

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool SpawnDesktopOpener(const std::string& url) {
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("Url: could not start xdg-open: ", std::strerror(rc));
        return false;
    }
    // Never wait for the opener on the main thread; earlier ones are reaped here.
    static std::vector<pid_t> children;
    children.push_back(pid);
    // waitpid answers 0 while a child still runs, so that one stays listed; an ended child or an
    // error drops it. A child that ends later is reaped at the next open.
    std::erase_if(children, [](pid_t p) { int st = 0; return waitpid(p, &st, WNOHANG) != 0; });
    return true;
}

}  // namespace

bool Url::Open(const std::string& url) {
    if (!HttpClient::IsHttpUrl(url)) {
        Log::Error("Url: refused to open \"", HttpClient::LogForm(url), "\": only http:// and https:// addresses are opened");
        return false;
    }
    Log::Info("Url: open ", HttpClient::LogForm(url));
    if (Opener()) return Opener()(url);
    return SpawnDesktopOpener(url);
}

void Url::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace engine
