// One level of the scene: an inactive template (child 0) with "Dynamic" (balls and moving
// content, its first child) and "Static" (the pins that must fall). Every attempt plays a
// fresh clone of the template, so nothing of a previous attempt survives; the clone stands
// still for the first 0.2 s of real time.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/levels/ICleanable.h"
#include "game/levels/IOnLevelFinished.h"
#include "game/objects/ILevelMap.h"
#include "game/types/LevelData.h"

namespace kegloop {

class BowlingBall;

class LevelMap : public engine::Component, public ICleanable, public ILevelMap {
    ENGINE_COMPONENT(LevelMap)
public:
    LevelData levelData;
    engine::Ref<engine::Node> tempMap;        // the template; found as child 0 when not set
    engine::Ref<engine::Node> dynamicObj;     // the template's "Dynamic"
    engine::Ref<engine::Node> content;        // the live clone of this attempt
    engine::Ref<engine::Node> dynamicContent; // the clone's first child
    int requirePin = 3;
    int currentPin = 0;
    int totalBall = 0;
    int currentDeadBall = 0;
    int totalEarnedStar = 0;
    engine::Ref<IOnLevelFinished> listenner;  // the level generator
    bool isInit = false;
    std::string levelSub;
    int t = 0;                                // clones made so far
    bool canPlayPinKnocSFX = true;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void Clean() override;
    virtual void SetUp(const LevelData& levelData, IOnLevelFinished* listener);
    virtual void Init();
    virtual void Attach(engine::Node* content);

    void Active();
    void Deactive();
    void HideLevel();
    /// A pin was knocked.
    void Check() override;
    /// A ball died.
    void CheckBallFalling(BowlingBall* ball) override;
    void PlayPinKnockSFX();
    void ResetPinKnockSFX();
    void Finish();

private:
    bool FindTemplate();
    engine::Routine Freeze();
    engine::RoutineId freeze_;
    bool freezing_ = false;
};

// Level maps of the other modes; they behave as the base.
class HardChallengeLevelMap : public LevelMap {
    ENGINE_COMPONENT(HardChallengeLevelMap)
};
class TimeLevelMap : public LevelMap {
    ENGINE_COMPONENT(TimeLevelMap)
};
class LimitLevelMap : public LevelMap {
    ENGINE_COMPONENT(LimitLevelMap)
};

}  // namespace kegloop
