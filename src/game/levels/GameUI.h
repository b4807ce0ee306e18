// The in-game HUD: the level title and subtitle, the pins knocked in this attempt against
// the pins the level needs, one icon per ball (dimmed as balls die), the replay button and
// one of the alternative action buttons (the rewarded skip). The skip freezes the win and
// game-over countdowns while its video is open, so an outcome reached meanwhile still
// completes after a refusal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/levels/ICleanable.h"
#include "game/types/LevelData.h"

namespace engine {
class Label;
}

namespace kegloop {

class LevelMap;

class GameUI : public engine::Component, public ICleanable {
    ENGINE_COMPONENT(GameUI)
public:
    static GameUI* Instance;

    LevelData levelData = LevelData::None();
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Label> levelSub;
    engine::Ref<engine::Node> roundObj;       // shown only in Challenge
    engine::Ref<engine::Node> timeObj;        // hidden at every set-up
    engine::Ref<engine::Node> startTimerObj;  // hidden at every set-up
    engine::Ref<engine::Node> replayBtn;      // shown at every set-up
    std::vector<engine::Ref<engine::Node>> buttons;  // alternatives: one is shown per attempt
    LevelData previousData = LevelData::None();
    engine::Ref<engine::Label> pinText;       // "knocked/required" of this attempt
    engine::Ref<engine::Node> ballHolder;     // one icon per ball of the level
    engine::Ref<engine::Node> ballIcon;       // inactive template of an icon (a BallUIController)
    engine::Color deadBallTint{0.35f, 0.33f, 0.45f, 0.55f};

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void SetUp(const LevelData& levelData);
    /// Lets level objects be dragged again.
    void Clean() override;
    void Show();
    void Active();
    void Deactive();
    /// The skip button: one rewarded video, then the level counts as skipped.
    void SkipLevelIngame();
    void OnRewardedSkip();

    /// What a granted skip records, the same from the HUD and the game-over panel: the
    /// level skipped (state 1), the pin bar's share, a finished level when it has no stars
    /// in its own mode, the skip count, the mode's current level, and the analytics event.
    static void RecordSkip(int level, GameMode mode);

    /// The analytics event of a skip: "skip_level_" and the level with at least three digits.
    static std::string SkipEventName(int level);

private:
    LevelMap* Map() const;
    void ShowPins(int knocked, int required);
    void SetUpBalls(int count);
    void ShowBalls(int alive);
    int shownPins_ = -1, shownRequired_ = -1, shownAlive_ = -1;
    std::string pinBuffer_;
};

}  // namespace kegloop
