// The swipe sits above the effects in the folder order: it hands its cut-event
// registration down here at start-up, so a hint placed in a level can hear the first cut
// that hits something without knowing the swipe.
#pragma once

#include <functional>

namespace kegloop::SliceEvents {

/// Stores a one-shot listener with the swipe; false when there is no swipe to hear.
using Registrar = std::function<bool(std::function<void()>)>;

void SetRegistrar(Registrar registrar);
/// Calls `listener` once, at the next cut that hits something (replaces an earlier one).
bool Register(std::function<void()> listener);

}  // namespace kegloop::SliceEvents
