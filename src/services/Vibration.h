#pragma once

namespace kegloop {

class Vibration {
public:
    /// Vibrates for `milliseconds` unless the "Vibration" preference is 0 (desktop: logged).
    static void Vibrate(long milliseconds);
};

}  // namespace kegloop
