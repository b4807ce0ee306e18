#include "services/Vibration.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

void Vibration::Vibrate(long milliseconds) {
    // Any value but 0 lets it vibrate (the flag reader would take only 1 as on).
    if (PrefInfo::Store().GetInt(PrefKey::Vibration.key, PrefKey::Vibration.def ? 1 : 0) == 0) return;
    engine::Log::Info("Vibration: ", milliseconds, " ms");
}

}  // namespace kegloop
