/*
 * Each call adds one to a static counter and does nothing else.
 */
#include "ads/PromoteController.h"

namespace kegloop {

int PromoteController::loads = 0;

void PromoteController::LoadDataGame() { ++loads; }

}  // namespace kegloop
