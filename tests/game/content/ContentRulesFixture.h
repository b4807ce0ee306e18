// Content rules holding only the game's builders, level checks and mode folders.
#pragma once

#include "engine/content/ContentRules.h"
#include "game/content/GameContent.h"

namespace contenttest {

inline engine::ContentRules GameRules() {
    engine::ContentRules rules;
    kegloop::RegisterGameContent(rules);
    return rules;
}

}  // namespace contenttest
