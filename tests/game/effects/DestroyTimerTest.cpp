#include <gtest/gtest.h>

#include "game/effects/DestroyTimer.h"
#include "game/effects/EffectScene.h"

namespace kegloop::testing {
namespace {

// Real time: a paused game (time scale 0) still clears its temporary objects.
TEST(DestroyTimerTest, DestroysItsNodeOnceTwoSecondsOfRealTimeHavePassedEvenWhilePaused) {
    EffectScene s;
    Node* temp = s.scene.CreateNode("Coin Trail");
    temp->AddComponent<DestroyTimer>();
    engine::Ref<Node> ref = temp;
    engine::Time::SetTimeScale(0);
    s.Frames(119);  // 1.98 s
    EXPECT_TRUE(ref);
    s.Frames(3);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace kegloop::testing
