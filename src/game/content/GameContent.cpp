#include "game/content/GameContent.h"

#include "game/content/HudBand.h"
#include "game/content/PortalLoopCheck.h"
#include "game/types/GameMode.h"

namespace kegloop {

void RegisterGameContent(engine::ContentRules& rules) {
    rules.AddBuilder("Rope", BuildRope);
    rules.AddBuilder("PinRack", BuildPinRack);
    rules.AddBuilder("Ball", BuildBall);
    rules.AddLevelCheck("LevelTemplate", CheckLevelTemplate);
    rules.AddLevelCheck("PortalLoop", CheckPortalLoops);
    rules.AddAuthoringCheck("HudBand", HudBand::CheckLevel);
    rules.levelModes.assign(std::begin(kLevelModes), std::end(kLevelModes));
    // Level files past a mode's count are reported by the loader and check-content.
    rules.levelCounts.assign(totalLevelList.begin(), totalLevelList.end());
}

}  // namespace kegloop
