#include "services/TimerHelper.h"

#include <chrono>

#include "engine/core/Scene.h"

namespace kegloop {

// The scene's real clock when there is a scene (virtual and exact when headless), else the
// machine's monotonic clock.
double TimerHelper::Now() {
    if (engine::Scene* s = engine::Scene::Current()) return s->time().unscaledTime;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

TimerHelper TimerHelper::Create() {
    TimerHelper t;
    t.start_ = Now();
    return t;
}

int64_t TimerHelper::GetMillisecs() const { return int64_t((Now() - start_) * 1000.0 + 1e-6); }

}  // namespace kegloop
