// The home screen's challenge menu: one button per challenge mode (Challenge, Time, Limit)
// with its progress; each mode opens after a number of won Normal levels (stored settings
// the remote configuration writes). A locked mode says what it takes; a finished one shows
// the coming-soon notice.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/levels/OnBack.h"
#include "game/types/GameMode.h"
#include "persistence/PrefKeys.h"

namespace engine {
class Label;
class Image;
}  // namespace engine

namespace kegloop {

/// The unlock rule of a challenge mode.
struct ModeUnlock {
    GameMode mode;
    IntPref key;        // the stored threshold
    const char* title;  // the lock message's title
};
/// The row of `mode`, or null for Normal.
const ModeUnlock* FindModeUnlock(GameMode mode);
/// Won Normal levels `mode` needs; 0 for Normal.
int ModeThreshold(GameMode mode);

class ModeButton : public engine::Component {
    ENGINE_COMPONENT(ModeButton)
public:
    GameMode mode = GameMode::Challenge;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Image> progressImg;
    engine::Ref<engine::Node> completeMark;
    engine::Ref<engine::Node> lockMark;  // shown while the mode is locked
    engine::Ref<engine::Node> _transform;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override { _transform = &node(); }
    void SetUp();
    void PlayNow();
};

class ChallengeButtonManager : public engine::Component, public OnBack {
    ENGINE_COMPONENT(ChallengeButtonManager)
public:
    static ChallengeButtonManager* Instance;
    engine::Ref<engine::Node> _transform;
    std::vector<engine::Ref<ModeButton>> buttons;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;

    void Show();
    void Active() { Show(); }
    void Hide();
    void Deactive() { Hide(); }
    void ToHome();
    void OnBack() { ToHome(); }
};

}  // namespace kegloop
