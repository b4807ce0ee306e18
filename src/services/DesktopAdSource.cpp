/*
 * Plays pretend ads and reports how rewarded ones end, so the game's ad flows run without an ad
 * network. The two Show methods turn the text setting into an Outcome and start the coroutine
 * Play, which either waits one frame or runs the overlay until it is closed. Play then hands the
 * result to End, which tells the hub about rewarded ads only. Init has to supply the hub first,
 * since without it a rewarded ad ends with no callback.
 */
#include "services/DesktopAdSource.h"

#include <cstdlib>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "services/MasterAdsController.h"

namespace kegloop {

using engine::Log;

void DesktopAdSource::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("outcome", outcome);
    v("countdownSeconds", countdownSeconds);
    v("headless", headless);
}

// An empty environment variable counts as unset and keeps the field's value. Unknown text stays in
// the field, and CurrentOutcome then reads it as Finished.
void DesktopAdSource::Awake() {
    if (const char* env = std::getenv("KEGLOOP_AD_OUTCOME"); env && *env) outcome = env;
    ParseOutcome(outcome);  // logs a bad setting once, at start
}

DesktopAdSource::Outcome DesktopAdSource::ParseOutcome(const std::string& text) {
    if (text == "finished") return Outcome::Finished;
    if (text == "skipped") return Outcome::Skipped;
    if (text == "failed") return Outcome::Failed;
    if (text == "nofill") return Outcome::NoFill;
    Log::Error("DesktopAdSource: unknown ad outcome \"", text,
               "\"; use finished, skipped, failed or nofill. Using finished");
    return Outcome::Finished;
}

DesktopAdSource::Outcome DesktopAdSource::CurrentOutcome() const {
    // The order must match the Outcome enum, because the index is cast to it: "failed" is at 2,
    // which is Outcome::Failed.
    static const char* names[] = {"finished", "skipped", "failed", "nofill"};
    for (int i = 0; i < 4; ++i)
        if (outcome == names[i]) return Outcome(i);
    return Outcome::Finished;
}

void DesktopAdSource::Init(MasterAdsController* ctr) { hub_ = ctr; }

bool DesktopAdSource::IsInterstitialReady() { return !showing_ && CurrentOutcome() != Outcome::NoFill; }

// Only a source that is ready registers itself with the hub; otherwise the request moves down the
// chain.
void DesktopAdSource::LoadInterstitial() {
    if (IsInterstitialReady()) {
        if (hub_) hub_->currentLoadedInterstitialCtr = this;
    } else if (next_) {
        next_->LoadInterstitial();
    }
}

bool DesktopAdSource::ShowInterstitial() {
    if (!IsInterstitialReady()) return false;
    Outcome result = CurrentOutcome();
    // A failed interstitial is reported through the return value, whereas a failed rewarded video
    // still starts Play and reaches the hub through OnFail.
    if (result == Outcome::Failed) {
        Log::Warning("Ads: the stand-in interstitial failed to show");
        return false;
    }
    Log::Info("Ads: stand-in interstitial (", outcome, ")");
    return bool(StartCoroutine(Play(false, result)));
}

bool DesktopAdSource::ShowRewardedVideo() {
    Outcome result = CurrentOutcome();
    if (showing_ || result == Outcome::NoFill) {
        if (next_) return next_->ShowRewardedVideo();
        return false;
    }
    Log::Info("Ads: stand-in rewarded video (", outcome, ")");
    // A video that cannot play (the source's node is off) must not leave the request open.
    return bool(StartCoroutine(Play(true, result)));
}

// Only raises a flag; the loop in Play acts on it and does the teardown.
void DesktopAdSource::Close() {
    if (showing_) closeAsked_ = true;
}

engine::Routine DesktopAdSource::Play(bool rewarded, Outcome result) {
    showing_ = true;
    closeAsked_ = false;
    if (headless || result == Outcome::Failed) {
        co_await engine::Wait::NextFrame();
        showing_ = false;
        End(rewarded, result);
        co_return;
    }
    BuildOverlay(rewarded);
    // Unscaled time keeps the countdown running when the game's time scale is zero.
    double endAt = scene().time().unscaledTime + double(countdownSeconds);
    bool early = false;
    while (true) {
        float remaining = float(endAt - scene().time().unscaledTime);
        UpdateOverlay(remaining);
        if (closeAsked_) {
            // Closing with 2 s left makes even a "finished" ad end as Skipped. At zero,
            // UpdateOverlay raises the flag itself, so early stays false and the configured result
            // stands.
            early = remaining > 0;
            break;
        }
        co_await engine::Wait::NextFrame();
    }
    HideOverlay();
    // Cleared before End, so the hub's callback already finds this source free for another ad.
    showing_ = false;
    End(rewarded, early ? Outcome::Skipped : result);
}

void DesktopAdSource::End(bool rewarded, Outcome result) {
    if (!rewarded || !hub_) return;
    if (result == Outcome::Finished) {
        hub_->OnRewarded(false);
    } else {
        if (result == Outcome::Failed) Log::Error("Video failed to show");
        else Log::Warning("The player skipped the video - DO NOT REWARD!");
        hub_->OnFail();
    }
}

void DesktopAdSource::BuildOverlay(bool rewarded) {
    rewarded_ = rewarded;
    Log::Info("Ads: advertisement on screen for ", countdownSeconds, " s (", rewarded ? "rewarded" : "interstitial", ")");
    overlay_.Build(scene(), rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT", {{"X", {0.75f, 0.85f}, {150, 150}}});
}

void DesktopAdSource::UpdateOverlay(float remaining) {
    if (remaining <= 0) {
        closeAsked_ = true;
        return;
    }
    // Rounds up so that the text never shows 0: with 4.2 s left it reads 5, with 0.3 s left it
    // reads 1.
    int secs = int(remaining) + 1;
    overlay_.SetMessage(std::string(rewarded_ ? "reward in " : "closes in ") + std::to_string(secs) +
                        (rewarded_ ? " s  (X skips it)" : " s"));
    // Button 0 is the X, the only one BuildOverlay passes.
    if (overlay_.ReleasedButton() == 0) closeAsked_ = true;
}

void DesktopAdSource::HideOverlay() { overlay_.Destroy(); }

}  // namespace kegloop
