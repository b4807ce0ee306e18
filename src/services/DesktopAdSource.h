// The desktop's ad source: no network, a stand-in "advertisement" instead. The outcome of
// every ad is a setting (`outcome`: "finished", "skipped", "failed" or "nofill"; the
// environment variable KEGLOOP_AD_OUTCOME overrides it) so that each flow can be played.
// In a window the ad is a full-screen overlay with a countdown and a close button;
// headless it answers on the next frame.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "services/IAdsController.h"
#include "services/StandInOverlay.h"

namespace kegloop {

class DesktopAdSource : public engine::Component, public IAdsController {
    ENGINE_COMPONENT(DesktopAdSource)
public:
    enum class Outcome { Finished, Skipped, Failed, NoFill };

    std::string outcome = "finished";
    float countdownSeconds = 5;   // real seconds the overlay counts down
    bool headless = false;        // answer at once, show nothing

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    Outcome CurrentOutcome() const;
    /// Parses a setting value; unknown text is logged and gives Finished.
    static Outcome ParseOutcome(const std::string& text);
    /// True while a stand-in ad is on screen.
    bool IsShowing() const { return showing_; }
    /// The close button of the overlay: before the countdown ends it skips the ad.
    void Close();

    void Init(MasterAdsController* ctr) override;
    // No banner on the desktop, and the stand-in video needs no loading: these stay empty.
    void LoadBanner() override {}
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
    void LoadInterstitial() override;
    bool ShowInterstitial() override;
    bool IsInterstitialReady() override;
    void LoadRewardedVideo() override {}
    bool ShowRewardedVideo() override;
    void SetNext(IAdsController* ctr) override { next_ = ctr; }

private:
    engine::Routine Play(bool rewarded, Outcome result);
    void End(bool rewarded, Outcome result);
    void BuildOverlay(bool rewarded);
    void UpdateOverlay(float remaining);
    void HideOverlay();

    engine::Ref<MasterAdsController> hub_;
    engine::Ref<IAdsController> next_;
    bool showing_ = false;
    bool closeAsked_ = false;
    StandInOverlay overlay_;
    bool rewarded_ = false;
};

}  // namespace kegloop
