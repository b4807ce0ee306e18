/*
 * Holds the win panel back while it offers a video for three stars. Active starts the countdown,
 * FixedUpdate runs it down, and a timeout or a decline ends the offer in Deactive; a reward goes
 * to AppShell or, without one, is applied here. ended_ lets one offer ask for the win panel just
 * once. star must be set before Active, which reads it for the text and the images.
 */
#include "ui/Get3StarController.h"

#include "app/framework/AppShell.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/levels/GameController.h"
#include "services/MasterControl.h"

namespace kegloop {

using engine::Log;

Get3StarController* Get3StarController::Instance = nullptr;

namespace {
// Subtracted per FixedUpdate call, not measured: 5 seconds take about 250 steps, and the offer
// lasts that long only while this value matches the engine's step.
constexpr float kStep = 0.02f;  // the physics step the countdown runs on
}

void Get3StarController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("star", star);
    v("subText", subText);
    v("listStar", listStar);
    v("time", time);
    v("progressImg", progressImg);
}

const engine::MethodTable* Get3StarController::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("OnClickBackBtn", &Get3StarController::OnClickBackBtn)
                                                 .Add("WatchVideo", &Get3StarController::WatchVideo);
    return &table;
}

void Get3StarController::Awake() { Instance = this; }
void Get3StarController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Get3StarController::Active() {
    if (subText)
        subText->SetText("You only get " + std::to_string(star) + " stars\nWatch a video to get 3 stars now!");
    // With star at 2, images 0 and 1 light up and the third stays dark.
    for (size_t i = 0; i < listStar.size(); ++i)
        if (listStar[i]) listStar[i]->SetActive(int(i) < star);
    isCountDown = true;
    success = false;
    ended_ = false;
    timing = time;
    PanelInterface::Active();
    if (AppShell::Instance) AppShell::Instance->canBack = false;
    if (MasterControl::Instance && MasterControl::Instance->adsController)
        MasterControl::Instance->adsController->SetInterstitialTimer(20);
}

void Get3StarController::FixedUpdate() {
    if (!isCountDown) return;
    timing -= kStep;
    // A time of 0 empties the bar instead of dividing by zero.
    if (progressImg) progressImg->fillAmount = time > 0 ? std::max(timing, 0.0f) / time : 0;
    if (timing < 0) {
        success = false;
        isCountDown = false;
        Deactive();
    }
}

void Get3StarController::OnClickBackBtn() {
    success = true;
    Deactive();
}

void Get3StarController::WatchVideo() {
    // Once the offer has ended the win panel has been asked for, so a late tap must not open a
    // video.
    if (ended_) return;
    if (!MasterControl::Instance) {
        Log::Error("Get3StarController: no MasterControl in the scene; no video");
        return;
    }
    isCountDown = false;  // the offer waits for its video
    engine::Ref<Get3StarController> self(this);
    MasterControl::Instance->ShowRewardedAd([self](bool rewarded, bool) {
        Get3StarController* offer = self.Get();
        if (!offer || offer->ended_) return;
        if (!rewarded) {
            // Resumes from the time left when the video was opened, not from the full time.
            offer->isCountDown = true;
            return;
        }
        if (AppShell::Instance) AppShell::Instance->SetRewardUser();
        if (AppShell::Instance) AppShell::Instance->On3StarRewarded();
        else {
            offer->isCountDown = false;
            offer->success = true;
            // Set before Deactive, which opens the win panel.
            if (GameController::Instance) GameController::Instance->star = 3;
            offer->Deactive();
        }
    });
}

void Get3StarController::Deactive() {
    for (auto& s : listStar)
        if (s) s->SetActive(false);
    PanelInterface::Deactive();
    // Without an animator there is no closing clip to wait for, so the panel closes at once.
    if (!Anim()) ClosePanel();
    if (ended_) return;  // a timeout and a reward both ending the offer open one win panel
    // Set before DisplayWinGame, so a call back into Deactive from there cannot open a second win
    // panel.
    ended_ = true;
    isCountDown = false;
    if (GameController::Instance) GameController::Instance->DisplayWinGame();
}

void Get3StarController::ClosePanel() {
    node().SetActive(false);
    if (AppShell::Instance) AppShell::Instance->canBack = true;
}

}  // namespace kegloop
