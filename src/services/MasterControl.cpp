/*
 * Joins the ads, the store, the connection probe and the remote settings behind one component that
 * other code reaches through `Instance`. Awake applies the environment and makes sure an ad
 * controller with a source exists; Start then fetches the remote settings. A purchase goes from
 * BuyProduct through AskStore or AnswerStore to OnPurchased, which grants the product before the
 * caller hears the result. Requests refused early are answered through Later, so callers get their
 * reply after the call has returned whenever a routine can run.
 */
#include "services/MasterControl.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Prefs.h"
#include "engine/io/Url.h"
#include "engine/ui/Canvas.h"
#include "services/DesktopAdSource.h"
#include "services/RemoteConfig.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

using engine::Log;

MasterControl* MasterControl::Instance = nullptr;

namespace {
// A settings document is a few hundred bytes; anything near this is not one.
constexpr size_t kMaxConfigBytes = 1u << 20;
}  // namespace
std::string MasterControl::contentDir = KEGLOOP_CONTENT_DIR;

// `headless` and `isConnected` are not visited here, so they are not among the fields offered to
// the visitor.
void MasterControl::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("adsController", adsController);
    v("remoteConfig", remoteConfig);
    v("remoteConfigTimeout", remoteConfigTimeout);
    v("connectivityUrl", connectivityUrl);
    v("connectivityTimeout", connectivityTimeout);
    v("storeAnswer", storeAnswer);
}

void MasterControl::Awake() {
    Instance = this;
    // A variable that is set but empty counts as unset and leaves the field's value in place.
    // Start reads `remoteConfig` afterwards, so the override must be applied here.
    if (const char* env = std::getenv("KEGLOOP_REMOTE_CONFIG"); env && *env) remoteConfig = env;
    if (const char* env = std::getenv("KEGLOOP_CONNECTIVITY_URL"); env && *env) connectivityUrl = env;
    // A controller already assigned or present on the node is kept, and so is a source it already
    // has. The desktop source is only added when the chain is empty.
    if (!adsController) {
        auto* ads = node().GetComponent<MasterAdsController>();
        adsController = ads ? ads : node().AddComponent<MasterAdsController>();
    }
    if (!adsController->source()) {
        auto* source = node().GetComponent<DesktopAdSource>();
        if (!source) source = node().AddComponent<DesktopAdSource>();
        adsController->SetSource(source);
    }
}

void MasterControl::Start() { FetchRemoteConfig(); }

void MasterControl::OnDestroy() {
    // The dialog's nodes are created without a parent, not under this component's node, so they
    // have to be removed explicitly.
    storeDialog_.Destroy();
    // Another hub may have woken since and taken `Instance`; clearing it unconditionally would
    // drop that one.
    if (Instance == this) Instance = nullptr;
}

bool MasterControl::ShowInterstitialAd() { return adsController && adsController->ShowInterstitial(); }

void MasterControl::ShowRewardedAd(MasterAdsController::RewardCallback callback) {
    if (!adsController) {
        Log::Error("MasterControl: no ad mediation; the rewarded request gets no reward");
        if (callback) Later([callback] { callback(false, false); });
        return;
    }
    adsController->ShowRewardedVideo(std::move(callback));
}

// The waiting overlay is raised before the address is checked, so a caller's action has to hide it
// on the refused path too. A null action is allowed and merely refreshes `isConnected`.
void MasterControl::CheckInternet(std::function<void(bool)> action, bool useWaitingUI) {
    if (useWaitingUI && showWaitingUI) showWaitingUI(true);
    if (!engine::HttpClient::IsHttpUrl(connectivityUrl)) {
        Log::Error("MasterControl: connectivity address \"", engine::HttpClient::LogForm(connectivityUrl),
                   "\" is not http(s); reporting offline");
        isConnected = false;
        if (action) Later([action] { action(false); });
        return;
    }
    // The reply can arrive after this hub is gone. `self` guards the write to `isConnected`, while
    // `action` is held by the lambda itself and still runs. A 404 reply gives connected = true; a
    // transport error gives false.
    engine::Ref<MasterControl> self(this);
    engine::HttpRequest req{.url = connectivityUrl, .timeoutSeconds = connectivityTimeout};
    scene().System<engine::HttpClient>().Send(std::move(req), [self, action](const engine::HttpResponse& r) {
        bool connected = r.error.empty() && r.status > 0;  // any answer of a server means we are online
        if (self) self->isConnected = connected;
        if (action) action(connected);
    });
}

void MasterControl::CheckInternet() { CheckInternet({}, false); }

void MasterControl::Later(std::function<void()> fn) {
    // Callers may set up their waiting state after asking: answers never come within the call.
    std::function<void()> copy = fn;
    // The routine takes the copy, leaving `fn` intact for the direct call when StartCoroutine
    // refuses.
    if (!StartCoroutine(NextFrameCall(std::move(copy)))) fn();
}

// `fn` is taken by value so that it lives in the coroutine's frame; a reference would dangle once
// Later has returned.
engine::Routine MasterControl::NextFrameCall(std::function<void()> fn) {
    co_await engine::Wait::NextFrame();
    fn();
}

void MasterControl::OpenURL(const std::string& link) { engine::Url::Open(link); }

bool MasterControl::CheckAppInstallation(const std::string& bundleId) {
    Log::Info("MasterControl: cannot look for app ", bundleId, " on this platform");
    return false;
}

// The whole string is compared, so "kegloop_coin_pack3" gives 3, while "kegloop_coin_pack6" and
// "kegloop_coin_pack31" give 0.
int MasterControl::CoinPackNumber(const std::string& productId) {
    for (int k = 1; k <= 5; ++k)
        if (productId == "kegloop_coin_pack" + std::to_string(k)) return k;
    return 0;
}

// Checks run from the product to the means of crediting it and then to the answer setting, so
// nobody is asked to confirm something that cannot be granted. Each refusal still reports false to
// `done`.
void MasterControl::BuyProduct(const std::string& productId, std::function<void(bool)> done) {
    if (productId != "kegloop_remove_ads" && productId != kAllChapters && CoinPackNumber(productId) == 0) {
        Log::Error("Store: unknown product \"", productId, "\"");
        if (done) Later([done] { done(false); });
        return;
    }
    int pack = CoinPackNumber(productId);
    if (pack > 0 && !onCoinPackPurchased) {
        // Nothing could credit the coins: refuse before anything is charged.
        Log::Error("Store: coin pack ", pack, " cannot be bought: no shop is there to credit it");
        if (done) Later([done] { done(false); });
        return;
    }
    // Changed below on a copy, so a fallback holds for this purchase alone and the setting stays
    // as configured.
    std::string answer = storeAnswer;
    if (answer == "ask") {
        // The order of the buttons matters: AskStore takes index 0 as CONFIRM and any other index
        // as a refusal.
        if (!headless && !storeDialog_.Shown() &&
            storeDialog_.Build(scene(), "BUY " + productId + "?", {{"CONFIRM", {-0.45f, -0.3f}, {380, 150}},
                                                                   {"CANCEL", {0.45f, -0.3f}, {380, 150}}})) {
            storeDialog_.SetMessage("stand-in store: nothing is charged");
            StartCoroutine(AskStore(productId, std::move(done)));
            return;
        }
        Log::Info("Store: purchase of ", productId, " confirmed (no one to ask)");
        answer = "confirm";
    }
    if (answer != "confirm" && answer != "cancel" && answer != "fail") {
        Log::Error("Store: unknown answer setting \"", answer, "\"; use ask, confirm, cancel or fail");
        answer = "cancel";
    }
    // "cancel" and "fail" both arrive as ok = false and grant nothing; they differ only in the log
    // line.
    StartCoroutine(AnswerStore(productId, std::move(done), answer == "confirm"));
    if (answer == "fail") Log::Warning("Store: purchase of ", productId, " failed (stand-in)");
    if (answer == "cancel") Log::Info("Store: purchase of ", productId, " cancelled");
}

engine::Routine MasterControl::AnswerStore(std::string productId, std::function<void(bool)> done, bool ok) {
    co_await engine::Wait::NextFrame();
    // The short circuit keeps a refused purchase from granting anything. `done` hears true only if
    // the purchase was confirmed and OnPurchased granted it.
    ok = ok && OnPurchased(productId);
    if (done) done(ok);
}

engine::Routine MasterControl::AskStore(std::string productId, std::function<void(bool)> done) {
    int pressed = -1;
    // ReleasedButton gives -1 until a click, so this polls once a frame with no time limit.
    while (pressed < 0) {
        co_await engine::Wait::NextFrame();
        pressed = storeDialog_.ReleasedButton();
    }
    // Removed before the grant and the answer, so `done` may start another purchase and get a
    // dialog of its own.
    storeDialog_.Destroy();
    bool ok = pressed == 0;
    Log::Info("Store: purchase of ", productId, ok ? " confirmed" : " cancelled");
    ok = ok && OnPurchased(productId);
    if (done) done(ok);
}

bool MasterControl::OnPurchased(const std::string& productId) {
    if (productId == "kegloop_remove_ads") {
        PrefInfo::Set(PrefKey::UserIAP, true);
        PrefInfo::Set(PrefKey::NoAds, true);
        PrefInfo::SetAd(false);
        Log::Info("SUCCESS: Ads have been removed\nThanks for your purchasing");
        return true;
    }
    if (productId == kAllChapters) {
        // The premium offer opens the chapters from the purchase's answer.
        PrefInfo::Set(PrefKey::UserIAP, true);
        return true;
    }
    if (int k = CoinPackNumber(productId)) {
        // Checked again although BuyProduct did so: a frame or a whole dialog has passed since,
        // and the shop may have withdrawn its handler. UserIAP is set only once a handler is known
        // to exist.
        if (!onCoinPackPurchased) {
            Log::Error("Store: coin pack ", k, " bought but no shop is there to credit it");
            return false;
        }
        PrefInfo::Set(PrefKey::UserIAP, true);
        onCoinPackPurchased(k);
        return true;
    }
    Log::Error("Store: purchase of unknown product \"", productId, "\" ignored");
    return false;
}

// Tries the forms of `remoteConfig` in turn: empty, http(s), another scheme, then a file path.
// Each failure leaves the stored settings untouched, because nothing is written before
// ApplyRemoteConfig.
void MasterControl::FetchRemoteConfig() {
    if (remoteConfig.empty()) {
        Log::Info("RemoteConfig: no source set; built-in settings stay");
        return;
    }
    if (engine::HttpClient::IsHttpUrl(remoteConfig)) {
        engine::Ref<MasterControl> self(this);
        std::string origin = engine::HttpClient::LogForm(remoteConfig);  // the address may carry a key
        // The reply is held to the same 1,048,576 bytes as a file.
        engine::HttpRequest req{
            .url = remoteConfig, .timeoutSeconds = remoteConfigTimeout, .maxResponseBytes = kMaxConfigBytes};
        scene().System<engine::HttpClient>().Send(std::move(req), [self, origin](const engine::HttpResponse& r) {
            if (!self) return;
            if (!r.Ok()) {
                Log::Error("RemoteConfig: could not fetch ", origin, ": ",
                           r.error.empty() ? "status " + std::to_string(r.status) : r.error,
                           "; keeping the current settings");
                return;
            }
            self->ApplyRemoteConfig(r.body, origin);
        });
        return;
    }
    if (remoteConfig.find("://") != std::string::npos) {
        Log::Error("RemoteConfig: \"", engine::HttpClient::LogForm(remoteConfig),
                   "\" is neither a file nor an http(s) address; keeping the current settings");
        return;
    }
    // With `contentDir` "content", "live.json" becomes "content/live.json", while "/tmp/live.json"
    // is used as it stands. Reading the first character relies on the empty check above.
    std::string path = remoteConfig[0] == '/' ? remoteConfig : contentDir + "/" + remoteConfig;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("RemoteConfig: cannot read ", path, "; keeping the current settings");
        return;
    }
    std::string text;
    char chunk[4096];
    // The last read usually falls short and fails, yet its bytes count, hence the gcount test. A
    // file of 5000 bytes gives 4096, then 904, then 0 and the loop ends. Testing the size per
    // chunk stops an oversized file at most one chunk past the limit.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, size_t(in.gcount()));
        if (text.size() > kMaxConfigBytes) {
            Log::Error("RemoteConfig: ", path, " is larger than ", kMaxConfigBytes,
                       " bytes; keeping the current settings");
            return;
        }
    }
    ApplyRemoteConfig(text, path);
}

namespace {
// A static inside the function is built on first use, so readers can be added before any hub
// exists.
std::vector<MasterControl::RemoteConfigReader>& RemoteConfigReaders() {
    static std::vector<MasterControl::RemoteConfigReader> readers;
    return readers;
}
}  // namespace

// The canvas should be enabled exactly when no video is open, so equal values mean it is in the
// wrong state. An enabled canvas with a video open is switched off; repeating the call then
// changes nothing. Without a hub no video counts as open.
void MasterControl::MakeWayForVideo(engine::Canvas* canvas) {
    if (!canvas) return;
    bool videoOpen = Instance && Instance->adsController && Instance->adsController->IsRewardPending();
    if (canvas->enabled() == videoOpen) canvas->SetEnabled(!videoOpen);
}

void MasterControl::AddRemoteConfigReader(RemoteConfigReader reader) {
    auto& readers = RemoteConfigReaders();
    if (reader && std::find(readers.begin(), readers.end(), reader) == readers.end()) readers.push_back(reader);
}

bool MasterControl::ApplyRemoteConfig(const std::string& text, const std::string& origin) {
    RemoteConfigResult r = RemoteConfig::Apply(text, engine::Prefs::Main(), origin);
    if (!r.parsed) return false;
    // Runs after the writes so that readers see the new values. They are told even if some keys
    // were rejected, or if the document was an empty object.
    for (RemoteConfigReader reader : RemoteConfigReaders()) reader();
    return true;
}

}  // namespace kegloop
