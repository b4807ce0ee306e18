/*
 * Checks the requested size and passes it, with a numbered path, to the writer installed by
 * SetWriter. Before that call, requests are only logged.
 */
#include "services/Screenshot.h"

#include "engine/core/Log.h"

namespace kegloop {

namespace {
Screenshot::Writer gWriter;
std::string gDirectory;
int gCount = 0;
}  // namespace

void Screenshot::SetWriter(Writer writer, std::string directory) {
    gWriter = std::move(writer);
    gDirectory = std::move(directory);
}

void Screenshot::TakeScreenshot_Static(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        engine::Log::Error("Screenshot: size ", width, "x", height, " is not usable");
        return;
    }
    if (!gWriter) {
        engine::Log::Warning("Screenshot: no renderer to take it from");
        return;
    }
    // An empty directory gives "./screenshot-1.png" first. The number is used up even when writing
    // fails, and it restarts with each run.
    std::string path = (gDirectory.empty() ? std::string(".") : gDirectory) + "/screenshot-" +
                       std::to_string(++gCount) + ".png";
    if (gWriter(path, width, height)) engine::Log::Info("Screenshot: ", path);
    else engine::Log::Error("Screenshot: could not write ", path);
}

}  // namespace kegloop
