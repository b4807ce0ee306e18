// A stopwatch on the real-time clock (goes on while the game clock is frozen).
#pragma once

#include <cstdint>

namespace kegloop {

class TimerHelper {
public:
    /// A timer started now.
    static TimerHelper Create();
    /// Whole milliseconds since Create.
    int64_t GetMillisecs() const;

private:
    static double Now();
    double start_ = 0;
};

}  // namespace kegloop
