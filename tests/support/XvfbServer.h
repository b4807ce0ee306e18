// An Xvfb X server of the caller's own on a display Xvfb picks free (-displayfd), ended
// when this object goes. For tests and benchmarks of the real window.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstdio>

#include <string>

extern char** environ;

class XvfbServer {
public:
    /// False when Xvfb is missing or does not come up (./run setup installs it).
    bool Start(const char* screen = "1280x1024x24") {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::string fd = std::to_string(fds[1]);
        // -noreset: by default the server resets when its last client leaves, and a client
        // that connects during the reset is refused (SDL then finds "x11 not available").
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen,
                              "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        int rc = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = 0;
            return false;
        }
        char buf[32] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);  // the display number, once it listens
        close(fds[0]);
        if (n <= 0) return false;
        display_ = ":" + std::string(buf, size_t(n));
        display_.erase(display_.find_last_not_of("\n ") + 1);
        return Accepts();
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    const std::string& display() const { return display_; }

private:
    // The number can come before the server takes connections on its socket: wait for that
    // (at most 5 s), or SDL finds no X server.
    bool Accepts() const {
        std::string path = "/tmp/.X11-unix/X" + display_.substr(1);
        for (int i = 0; i < 500; ++i) {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
            bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            if (fd >= 0) close(fd);
            if (ok) return true;
            usleep(10000);
        }
        return false;
    }

    pid_t pid_ = 0;
    std::string display_;
};
