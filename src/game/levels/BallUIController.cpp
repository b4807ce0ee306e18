/*
 * Plays a row of ball icons in turn: each icon raises "Active" on its own animator, then on the
 * animator of the node in nextBall.
 */
#include "game/levels/BallUIController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace kegloop {

void BallUIController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("nextBall", nextBall);
}

const engine::MethodTable* BallUIController::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("ActiveNextBall", &BallUIController::ActiveNextBall);
    return &table;
}

void BallUIController::Activate() {
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetBool("Active", true);
}

// An empty nextBall ends the chain. The neighbour's animator is set directly, so that node needs
// no BallUIController to play its entrance.
void BallUIController::ActiveNextBall() {
    engine::Node* next = nextBall.Get();
    if (!next) return;
    if (auto* anim = next->GetComponent<engine::Animator>()) anim->SetBool("Active", true);
}

}  // namespace kegloop
