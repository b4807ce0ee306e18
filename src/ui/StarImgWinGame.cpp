/*
 * Plays the win panel's stars one after another and then shows the coins. Active animates this
 * star and either enables the next one's node or, at the end of the chain, hands over to
 * WinGamePanel. ResetStar hides the star again and brings its faded image back for another run.
 */
#include "ui/StarImgWinGame.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/levels/GameController.h"
#include "ui/WinGamePanel.h"

namespace kegloop {

void StarImgWinGame::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("idStar", idStar);
    v("next", next);
    v("anim", anim);
    v("fadedStar", fadedStar);
}

const engine::MethodTable* StarImgWinGame::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Sound", &StarImgWinGame::Sound)
                                                 .Add("HideFadedStar", &StarImgWinGame::HideFadedStar)
                                                 .Add("Active", &StarImgWinGame::Active);
    return &table;
}

void StarImgWinGame::Start() {
    if (!anim) anim = GetComponent<engine::Animator>();
}

void StarImgWinGame::Sound() {
    // The star sound comes with the sound manager's named sounds.
}

void StarImgWinGame::HideFadedStar() {
    if (fadedStar) fadedStar->SetEnabled(false);
}

void StarImgWinGame::Active() {
    // Repeats the lookup in Start, so a call that comes before Start still finds the animator.
    if (!anim) anim = GetComponent<engine::Animator>();
    if (anim) anim->SetBool("Activated", true);
    GameController* gc = GameController::Instance;
    int won = gc ? gc->star : 0;
    // With 2 stars won, star 1 enables the next and star 2 shows the coins. A star with no next
    // also ends the chain.
    if (idStar < won && next) next->node().SetActive(true);
    else if (WinGamePanel::Instance) WinGamePanel::Instance->DisplayCoin(WinGamePanel::Instance->earnedCoin);
}

void StarImgWinGame::ResetStar() {
    if (fadedStar) fadedStar->SetEnabled(true);
    node().SetActive(false);
}

}  // namespace kegloop
