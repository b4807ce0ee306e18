// The service hub: ads, purchases, remote configuration and connectivity, all answered on
// the main thread, callbacks later. On the desktop the ads come from a stand-in source
// (DesktopAdSource), purchases from a stand-in store that asks for confirmation, the
// remote configuration from a file or an http(s) address named by a setting.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "services/MasterAdsController.h"
#include "services/StandInOverlay.h"

namespace engine {
class Canvas;
}

namespace kegloop {

class MasterControl : public engine::Component {
    ENGINE_COMPONENT(MasterControl)
public:
    static MasterControl* Instance;

    engine::Ref<MasterAdsController> adsController;

    // Settings (scene fields; the environment can override the first two).
    std::string remoteConfig;           // file (absolute, or under content/) or http(s) URL; KEGLOOP_REMOTE_CONFIG
    float remoteConfigTimeout = 5;      // seconds
    std::string connectivityUrl = "http://connectivitycheck.gstatic.com/generate_204";  // KEGLOOP_CONNECTIVITY_URL
    float connectivityTimeout = 3;      // seconds
    std::string storeAnswer = "ask";    // stand-in store: "ask" (a dialog), "confirm", "cancel" or "fail"
    bool headless = false;              // no one to ask: "ask" confirms

    bool isConnected = false;           // last probe's answer

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Shows an interstitial when one is ready; callers ignore the answer.
    bool ShowInterstitialAd();
    /// Shows a rewarded video; `callback(success, isOffline)` runs exactly once, later.
    void ShowRewardedAd(MasterAdsController::RewardCallback callback);
    /// Probes the connection; `action(connected)` runs once, later. With `useWaitingUI` the
    /// waiting overlay shows (through `showWaitingUI`); the caller's action hides it.
    void CheckInternet(std::function<void(bool connected)> action, bool useWaitingUI);
    /// Shows or hides the app's waiting overlay; the app controller sets it when it wakes.
    static inline std::function<void(bool show)> showWaitingUI;
    /// Refreshes `isConnected`.
    void CheckInternet();
    void OpenURL(const std::string& link);
    /// Desktop: no other app can be found; always false.
    bool CheckAppInstallation(const std::string& bundleId);

    /// Every chapter at once (the premium chapter offer's "buy").
    static constexpr const char* kAllChapters = "kegloop_all_chapters";
    /// Buys a product of the stand-in store; `done(success)` runs once, later.
    void BuyProduct(const std::string& productId, std::function<void(bool)> done = {});
    /// What a completed purchase grants (also the store's report); false when nothing was granted.
    bool OnPurchased(const std::string& productId);
    /// Coin pack k (1 to 5) was bought; the shop sets this when it exists.
    std::function<void(int pack)> onCoinPackPurchased;

    /// Fetches and applies the remote configuration named by `remoteConfig`.
    void FetchRemoteConfig();
    /// Writes a configuration document, then has its readers re-read. False when unusable.
    bool ApplyRemoteConfig(const std::string& text, const std::string& origin);

    /// Base folder for relative remote-configuration files (start-up sets it).
    static std::string contentDir;

    /// The desktop's stand-in video is drawn in the world, under every canvas: `canvas` is
    /// switched off while a rewarded video is open, so it neither covers the video nor takes
    /// its presses, and on again after. Null: nothing.
    static void MakeWayForVideo(engine::Canvas* canvas);

    /// A reader of the remote settings, told after a usable document was applied. Readers
    /// sit above the services (the version notice, cross-promotion, the app's ad pacing);
    /// start-up adds them, in the order they are told. Adding one again keeps one.
    using RemoteConfigReader = void (*)();
    static void AddRemoteConfigReader(RemoteConfigReader reader);

private:
    /// Runs `fn` on the next frame (at once when no routine can run here).
    void Later(std::function<void()> fn);
    /// 1 to 5 for "kegloop_coin_pack1" to "kegloop_coin_pack5", else 0.
    static int CoinPackNumber(const std::string& productId);
    engine::Routine NextFrameCall(std::function<void()> fn);
    engine::Routine AnswerStore(std::string productId, std::function<void(bool)> done, bool ok);
    engine::Routine AskStore(std::string productId, std::function<void(bool)> done);
    StandInOverlay storeDialog_;
};

}  // namespace kegloop
