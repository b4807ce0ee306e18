// One ad source as the hub's mediation sees it. Sources form a chain: one that cannot
// serve a request hands it to the next.
#pragma once

namespace kegloop {

class MasterAdsController;

class IAdsController {
public:
    virtual ~IAdsController() = default;
    virtual void Init(MasterAdsController* ctr) = 0;
    virtual void LoadBanner() = 0;
    virtual bool ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool ShowInterstitial() = 0;
    /// Optional (an adapter without the format keeps the empty default).
    virtual void LoadInterstitialEvents() {}
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    /// Shows a rewarded video; its end reaches the hub as OnRewarded or OnFail. False: none to show.
    virtual bool ShowRewardedVideo() = 0;
    virtual void OnRewarded() {}  ///< optional, as are the native ad calls
    virtual void LoadNativeAd() {}
    virtual void ShowNativeAd() {}
    virtual void HideNativeAd() {}
    virtual void SetNext(IAdsController* ctr) = 0;
};

}  // namespace kegloop
