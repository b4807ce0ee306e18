/*
 * Keeps the one registrar and hands listeners on to it.
 */
#include "game/effects/SliceEvents.h"

#include <utility>

namespace kegloop::SliceEvents {
namespace {
// A function-local static is ready however early in start-up it is first used.
Registrar& Current() {
    static Registrar r;
    return r;
}
}  // namespace

void SetRegistrar(Registrar registrar) { Current() = std::move(registrar); }

bool Register(std::function<void()> listener) {
    const Registrar& r = Current();
    // An empty registrar tests false and is not called.
    return r && r(std::move(listener));
}

}  // namespace kegloop::SliceEvents
