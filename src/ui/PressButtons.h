// The single press-animated buttons of the screens and panels (see
// app/framework/PressAnimatedButton.h for how a press plays and acts). Each is named by
// what it does; the action runs at the end of its press clip.
#pragma once

#include "app/framework/PressAnimatedButton.h"

namespace kegloop {

#define KEGLOOP_PRESS_BUTTON(T)            \
    class T : public PressAnimatedButton { \
        ENGINE_COMPONENT(T)                \
    protected:                             \
        void Act() override;               \
    };

KEGLOOP_PRESS_BUTTON(Home)           // to the home screen
KEGLOOP_PRESS_BUTTON(HomePause)      // pause panel: leave the level for home
KEGLOOP_PRESS_BUTTON(PauseButton)    // HUD: pause
KEGLOOP_PRESS_BUTTON(ReplayIG)       // HUD: replay the level
KEGLOOP_PRESS_BUTTON(ReplayBtn)      // game-over panel: replay
KEGLOOP_PRESS_BUTTON(SkipButton)     // game-over panel: skip the level for a rewarded video
KEGLOOP_PRESS_BUTTON(ReplayWinGame)  // win panel: replay
KEGLOOP_PRESS_BUTTON(NextLevelWin)   // win panel: the next level
KEGLOOP_PRESS_BUTTON(X2Coin)         // win panel: the multiplied-coin offer
KEGLOOP_PRESS_BUTTON(SelectChapter)  // to the chapter menu
KEGLOOP_PRESS_BUTTON(ButtonPlayNow)  // home: play the next level
KEGLOOP_PRESS_BUTTON(NotiOnSetting)  // these three only press and sound
KEGLOOP_PRESS_BUTTON(NotiOffSetting)
KEGLOOP_PRESS_BUTTON(Restore)
KEGLOOP_PRESS_BUTTON(NoAdsBtn)       // logs only

#undef KEGLOOP_PRESS_BUTTON

/// Tap-outside area of the rating popup: a press closes the RatePanel on its parent node.
class OnClickImgOG : public engine::Component {
    ENGINE_COMPONENT(OnClickImgOG)
public:
    void OnPointerDown(const engine::PointerEvent& e) override;
};

}  // namespace kegloop
