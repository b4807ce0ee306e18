#include "game/content/GameContent.h"

#include "game/types/GameMode.h"

namespace kegloop {

void RegisterGameContent(engine::ContentRules& rules) {
    rules.AddBuilder("Rope", BuildRope);
    rules.AddBuilder("PinRack", BuildPinRack);
    rules.AddBuilder("Ball", BuildBall);
    rules.AddLevelCheck("LevelTemplate", CheckLevelTemplate);
    rules.levelModes.assign(std::begin(kLevelModes), std::end(kLevelModes));
}

}  // namespace kegloop
