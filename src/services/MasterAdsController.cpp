/*
 * Holds one rewarded request at a time in `pending_`; the first OnRewarded or OnFail answers it
 * and later reports find nothing to do. ShowRewardedVideo asks the source, then the offline panel,
 * and fails the request on a later frame when neither takes it. Interstitials pass a real-time
 * gate and a readiness check before the source shows one, and only a shown one is counted.
 */
#include "services/MasterAdsController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

using engine::Log;

void MasterAdsController::SetSource(IAdsController* first) {
    source_ = first;
    if (source_) source_->Init(this);
}

void MasterAdsController::SetInterstitialTimer(float seconds) {
    interBlockedUntil_ = scene().time().unscaledTime + double(seconds);
}

bool MasterAdsController::ShowInterstitial() {
    if (scene().time().unscaledTime < interBlockedUntil_) {
        Log::Info("Ads: interstitial held back by its timer");
        return false;
    }
    if (!source_) return false;
    // A source that loads within the call can still show now, so readiness is tested again right
    // after the load. Otherwise this request returns false and the load serves a later one.
    if (!source_->IsInterstitialReady()) {
        source_->LoadInterstitial();
        if (!source_->IsInterstitialReady()) return false;
    }
    if (!source_->ShowInterstitial()) return false;
    PrefInfo::SetInterShowCount(PrefInfo::GetInterShowCount() + 1);
    return true;
}

void MasterAdsController::ShowRewardedVideo(RewardCallback callback) {
    if (!callback) callback = [](bool, bool) {};
    if (pending_) {
        Log::Warning("Ads: a rewarded video is already open; the new request gets no reward");
        // A copy goes into the routine because `callback` is still needed for the direct answer
        // when no routine can start.
        RewardCallback later = callback;
        if (!StartCoroutine(AnswerLater(std::move(later)))) callback(false, false);
        return;
    }
    // Stored before the source is asked, so a report made from inside its ShowRewardedVideo finds
    // the request.
    pending_ = std::move(callback);
    if (!source_ || !source_->ShowRewardedVideo()) {
        Log::Info("Ads: no rewarded video available");
        // The offline reward panel takes over and answers; without one, no reward.
        if (showOfflinePanel && showOfflinePanel()) return;
        if (!StartCoroutine(FailLater())) OnFail();
    }
}

// Callers set up their waiting state after asking (the skip flow's `isWaiting`), so even a
// refusal answers on a later frame. `callback` is a parameter: it lives in the routine.
engine::Routine MasterAdsController::AnswerLater(RewardCallback callback) {
    co_await engine::Wait::NextFrame();
    callback(false, false);
}

engine::Routine MasterAdsController::FailLater() {
    co_await engine::Wait::NextFrame();
    OnFail();
}

void MasterAdsController::OnRewarded(bool isOffline) {
    if (!pending_) return;
    // `pending_` is emptied before the call, so the callback may ask for another video without
    // being refused as a second request.
    RewardCallback cb = std::move(pending_);
    pending_ = nullptr;
    cb(true, isOffline);
}

void MasterAdsController::OnFail() {
    if (!pending_) return;
    RewardCallback cb = std::move(pending_);
    pending_ = nullptr;
    cb(false, false);
}

bool MasterAdsController::ShowBanner() { return source_ && source_->ShowBanner(); }

void MasterAdsController::LoadInterstitial() {
    if (source_) source_->LoadInterstitial();
}

}  // namespace kegloop
