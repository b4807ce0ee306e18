// The win panel: a congratulation word on a ribbon, the level title, the stars of the win
// filling in one after another, the coins paid for new stars flying to the balance, the
// multiplied-coin video offer, the free-pin bar, and the next-level and replay buttons.
// The next button comes in shortly after the panel (a full pin bar puts the free-pin
// offer in its place); only the buttons act on a tap (a tap that misses replay must not
// skip the level), Enter or Space also goes on and F5 replays.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/levels/LevelScreens.h"
#include "game/types/LevelData.h"

namespace engine {
class Image;
class Label;
}

namespace kegloop {

class StarImgWinGame;
class X2Coin;
class PressAnimatedButton;

class WinGamePanel : public engine::Component, public IResultPanel {
    ENGINE_COMPONENT(WinGamePanel)
public:
    static WinGamePanel* Instance;

    engine::Ref<engine::Image> bg;               // shows the level's background
    engine::Ref<engine::Node> nextLevelButton;
    engine::Ref<engine::Node> completedUI;       // the group with the stars
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Label> congratText;
    engine::Ref<engine::Label> nextText;
    engine::Ref<engine::Node> noThankButton;     // declines the free pin (goes on)
    engine::Ref<X2Coin> x2CoinButton;
    engine::Ref<PressAnimatedButton> freePinBtn;
    engine::Ref<engine::Node> coinUI;            // the coin award group
    engine::Ref<engine::Label> coinText;         // "+15"; the coin flight starts here
    engine::Ref<engine::Label> claimText;        // the free-pin button's label
    engine::Ref<engine::Label> XCoinText;        // "X2 COIN"
    engine::Ref<engine::Label> coinTextTop;      // a balance label on the panel (optional)
    engine::Ref<engine::Image> pinFillImg;       // the free-pin bar
    engine::Ref<engine::Node> pinFillTransform;  // the marker riding on the bar
    engine::Ref<engine::Label> fillText;         // "40%"
    engine::Ref<engine::Image> pinPreview;       // the pin skin on offer
    engine::Ref<engine::Node> pinBar;            // the bar's group, hidden while the offer shows
    engine::AudioClipRef clapSFX;
    float markerSpan = 332;                      // the marker's travel along the bar
    std::vector<engine::Ref<StarImgWinGame>> stars;  // in order; the first starts the row
    std::vector<std::string> congrats = {"GOOD JOB", "NICE", "AWESOME", "CONGRATULATION", "COMPLETED", "YOU ROCK",
                                         "PERFECT"};
    int earnedCoin = 0;
    int extraCoin = 1;        // the offer pays extraCoin x earnedCoin more
    int currentFreePin = -1;  // the pin skin on offer (10 to 14)
    std::chrono::steady_clock::time_point lastCheckTime = std::chrono::steady_clock::now() - std::chrono::hours(1);

    /// The watch-ad gate before the next level: true when it has taken over. Set by the gate
    /// when it exists; unset, the panel goes straight on.
    static inline std::function<bool(bool isFromHome, bool isSkip)> watchAdGate;
    bool acceptInput = true;  // off for headless checks that drive the panel
    float tapGuard = 0.3f;    // real seconds before a key on the panel counts (no double press)

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    engine::Node& PanelNode() override { return node(); }
    void Active() override;
    void Init();
    void SetUp();
    void Deactive();
    /// The next-level button: the watch-ad gate may stop the player first.
    void OnNextLevelButton();
    /// On to the next level.
    void OnNext();
    void OnClickReplayButton();
    /// Shows the stars group and starts the row of stars.
    void ActiveAnim();
    /// The last star has come in: the coins fly to the balance.
    void DisplayCoin(int earn);
    /// Pays for new stars (the best is read before this win stores its stars).
    void AddCoin();
    void OnClickX2CoinButton();
    void OnX2Reward();
    void GetFreePin();
    /// The 100-coin video offer.
    void OnWatchAd();
    /// The free-pin bar at `v` (0 to 1).
    void ShowPinBar(float v);

    /// The title for a level: "LEVEL n", under the mode's title outside Normal.
    static std::string LevelTitle(const LevelData& level);

private:
    engine::Routine ShowNextButton(float seconds);
    engine::Routine MultiplierRoutine();
    engine::Routine CoinRoutine(int amount);
    engine::Routine PinBarRoutine();
    /// The next level or a random one, and the panel closes.
    void GoOn();
    void GrantPin();
    void SetX2Interactable(bool on);
    /// Runs `online` after a connectivity check (please-wait shown meanwhile), else the
    /// no-video message.
    void WhenOnline(std::function<void()> online);
    float shownAt_ = 0;
};

}  // namespace kegloop
