/*
 * Defines the static screen pointers, null until a screen registers itself.
 */
#include "game/levels/LevelScreens.h"

namespace kegloop {

ILevelFlow* ILevelFlow::Instance = nullptr;
IHomeScreen* IHomeScreen::Instance = nullptr;
IPauseScreen* IPauseScreen::Instance = nullptr;

}  // namespace kegloop
