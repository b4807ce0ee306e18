// Ad mediation: drives the chain of ad sources and completes each rewarded request exactly
// once, with success only when a source reported the reward.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "services/IAdsController.h"

namespace kegloop {

class MasterAdsController : public engine::Component {
    ENGINE_COMPONENT(MasterAdsController)
public:
    using RewardCallback = std::function<void(bool success, bool isOffline)>;

    /// The first source of the chain (not owned; a component of the scene).
    void SetSource(IAdsController* first);
    IAdsController* source() const { return source_.Get(); }

    /// No interstitial for `seconds` of real time from now.
    void SetInterstitialTimer(float seconds);
    /// Shows an interstitial when allowed and ready; counts it under "InterShowCount".
    bool ShowInterstitial();
    /// Starts a rewarded video; `callback` runs once, on a later frame, also when there is
    /// no video. A request while another is open gets no reward.
    void ShowRewardedVideo(RewardCallback callback);
    bool IsRewardPending() const { return bool(pending_); }
    /// Shows the offline reward panel in place of a missing video; true when it did (the
    /// panel then answers the pending request). The app controller sets it when it wakes.
    static inline std::function<bool()> showOfflinePanel;

    // Reports from the sources (and the offline reward panel).
    void OnRewarded(bool isOffline);
    void OnFail();
    bool ShowBanner();
    void LoadInterstitial();

    engine::Ref<IAdsController> currentLoadedBannerCtr;
    engine::Ref<IAdsController> currentLoadedInterstitialCtr;
    engine::Ref<IAdsController> currentLoadedRewardCtr;

private:
    engine::Routine AnswerLater(RewardCallback callback);
    engine::Routine FailLater();

    double interBlockedUntil_ = 0;  // real seconds
    RewardCallback pending_;
    engine::Ref<IAdsController> source_;  // a component of the scene
};

}  // namespace kegloop
