/*
 * Steps the scene by a fixed time: input flags cleared, script applied, frame run, hook called,
 * then the stop condition asked.
 */
#include "engine/core/HeadlessRunner.h"

namespace engine {

int HeadlessRunner::Run(int frames, const std::function<bool()>& until) {
    int run = 0;
    while (run < frames) {
        Input::BeginFrame();
        script_.ApplyFrame(frame_);
        scene_.Frame(kFrameSeconds);
        ++frame_;
        ++run;
        if (afterFrame_) afterFrame_();
        if (until && until()) break;
    }
    return run;
}

}  // namespace engine
