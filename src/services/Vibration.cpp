#include "services/Vibration.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

namespace kegloop {

void Vibration::Vibrate(long milliseconds) {
    if (engine::Prefs::Main().GetInt("Vibration", 1) == 0) return;
    engine::Log::Info("Vibration: ", milliseconds, " ms");
}

}  // namespace kegloop
