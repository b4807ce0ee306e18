/*
 * Runs the house-ad panel from its opening to its single answer to the ads controller. Active
 * resets the state and starts Count, which feeds each frame's real time to Step until Step unlocks
 * the close button. answered_ is cleared on opening and set by whichever of ClosePanel and
 * OnDisable comes first, so the request is answered once, with a reward or with a failure.
 */
#include "ui/AdsOffLineController.h"

#include "app/framework/AppShell.h"
#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "persistence/PrefInfo1.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"
#include "ui/NotiBuyChapter.h"

namespace kegloop {

namespace {
// Null without a hub or an ads controller, so callers test the result.
MasterAdsController* Ads() { return MasterControl::Instance ? MasterControl::Instance->adsController.Get() : nullptr; }
}  // namespace

void AdsOffLineController::Fields(engine::FieldVisitor& v) {
    PanelInterface::Fields(v);
    v("time", time);
    v("countDownText", countDownText);
    v("closeButton", closeButton);
    v("xImage", xImage);
    v("objs", objs);
}

const engine::MethodTable* AdsOffLineController::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("OnClickCloseBtn", &AdsOffLineController::OnClickCloseBtn)
                                                 .Add("GetReward", &AdsOffLineController::GetReward)
                                                 .Add("Log", &AdsOffLineController::Log);
    return &table;
}

void AdsOffLineController::Active() {
    engine::Log::Info("Active");
    if (SoundManager::Instance) SoundManager::Instance->Ads();
    if (xImage) xImage->SetActive(false);
    PanelInterface::Active();
    if (closeButton) closeButton->interactable = false;
    if (AppShell* app = AppShell::Instance) {
        app->current = screen::adsOffLine;
        app->canBack = false;
    }
    // From here on an answer is owed. Before the first opening answered_ is true, so disabling a
    // panel that was never opened reports nothing.
    answered_ = false;
    success = false;
    timing = time;
    isCountDown = true;
    // One house ad; the first two stand for our own games.
    size_t n = std::min<size_t>(objs.size(), 2);
    // The pick is among the first two at most, but the loop runs over the whole list, so later
    // pictures are switched off.
    if (n > 0) {
        size_t pick = size_t(engine::Random::Range(0, int(n)));
        for (size_t i = 0; i < objs.size(); ++i)
            if (objs[i]) objs[i]->SetActive(i == pick);
    }
    // Comes last: Count loops on isCountDown and Step uses up timing, so both must be set by then.
    StartCoroutine(Count());
}

engine::Routine AdsOffLineController::Count() {
    // Real seconds of each frame: the panel counts also over a paused level.
    while (isCountDown) {
        co_await engine::Wait::NextFrame();
        Step(engine::Time::unscaledDeltaTime());
    }
}

void AdsOffLineController::Step(float dt) {
    if (!isCountDown) return;
    timing -= dt;
    // Adds one to the whole seconds left: 4.98 shows 5 and 0.4 shows 1. The last step's 1 is
    // cleared below once timing is negative.
    if (countDownText) countDownText->SetText(std::to_string(int(timing < 0 ? 0 : timing) + 1));
    // Repeated at each step, so the back key stays blocked even if other code allowed it
    // meanwhile.
    if (AppShell::Instance) AppShell::Instance->canBack = false;
    if (timing >= 0) return;
    if (countDownText) countDownText->SetText("");
    if (xImage) xImage->SetActive(true);
    if (closeButton) closeButton->interactable = true;
    isCountDown = false;
    if (AppShell* app = AppShell::Instance) {
        app->current = screen::adsOffLine;
        app->canBack = true;
    }
}

void AdsOffLineController::ClosePanel() {
    if (!answered_) {
        // Set before the node goes off, because that runs OnDisable, which would otherwise report
        // a failure after the reward.
        answered_ = true;
        if (MasterAdsController* ads = Ads()) ads->OnRewarded(true);
    }
    engine::Log::Info("Close offline!!!");
    node().SetActive(false);
}

void AdsOffLineController::OnClickCloseBtn() {
    success = true;
    Deactive();
}

void AdsOffLineController::OnDisable() {
    // Ends the loop in Count.
    isCountDown = false;
    if (AppShell::Instance) AppShell::Instance->canBack = true;
    // Taken away before its reward was given: the request gets its answer, no reward.
    if (!answered_) {
        answered_ = true;
        if (MasterAdsController* ads = Ads()) ads->OnFail();
    }
}

void AdsOffLineController::GetReward() {
    if (AppShell::Instance) AppShell::Instance->SetRewardUser();
    if (PrefInfo1::Instance && NotiBuyChapter::Instance) PrefInfo1::Instance->SetChapterState(NotiBuyChapter::Instance->chap);
}

void AdsOffLineController::Log() { FireBaseManager::LogEvent("ads_default_buyallchapter"); }

}  // namespace kegloop
