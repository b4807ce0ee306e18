// Command line of the game: see `kegloop --help`.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version") {
            std::printf("kegloop %s\n", KEGLOOP_VERSION);
            return 0;
        }
        if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    engine::Scene scene;
    scene.RunFrames(frames);
    engine::Log::Info("kegloop: ran ", frames, " frames headless");
    return 0;
}
