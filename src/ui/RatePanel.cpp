/*
 * Takes a star rating from 1 up, stores it and shows the thank-you panel. OnClickStar records the
 * choice in numberRate and enables the OK button; OnClickRate then acts on that number. ClosePanel
 * is the way out that stores no rating and goes on to the next level instead.
 */
#include "ui/RatePanel.h"

#include "app/framework/AppShell.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/PrefInfo.h"
#include "services/MasterControl.h"
#include "ui/HomeController.h"

namespace kegloop {

void RatePanel::Fields(engine::FieldVisitor& v) {
    PanelInterface::Fields(v);
    v("listStar", listStar);
    v("starEnable", starEnable);
    v("starDisable", starDisable);
    v("okEnable", okEnable);
    v("okDisable", okDisable);
    v("okButton", okButton);
    v("thankPanel", thankPanel);
    v("storeLink", storeLink);
}

const engine::MethodTable* RatePanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("OnClickStar", &RatePanel::OnClickStarArg)
                                                 .Add("OnClickRate", &RatePanel::OnClickRate);
    return &table;
}

void RatePanel::OnEnable() {
    if (AppShell::Instance) AppShell::Instance->current = screen::endchapter;
}

// Returns the popup to no choice, with OK disabled. OnEnable does not call this, so whoever opens
// the popup has to if an earlier choice should not show.
void RatePanel::resetState() {
    numberRate = 0;
    for (auto& s : listStar)
        if (s) s->SetSprite(starDisable.Path());
    if (okButton) {
        if (auto* img = okButton->GetComponent<engine::Image>()) img->SetSprite(okDisable.Path());
        okButton->SetInteractable(false);
    }
}

void RatePanel::OnClickStar(int id) {
    if (id < 1 || id > int(listStar.size())) {
        engine::Log::Error("RatePanel: no star ", id, " (1 to ", listStar.size(), ")");
        return;
    }
    numberRate = id;
    // Stars up to the chosen one light up: id 3 lights indices 0 to 2 and dims the rest, so a
    // lower second choice also works.
    for (int i = 0; i < int(listStar.size()); ++i)
        if (listStar[size_t(i)]) listStar[size_t(i)]->SetSprite(i < id ? starEnable.Path() : starDisable.Path());
    if (okButton) {
        if (auto* img = okButton->GetComponent<engine::Image>()) img->SetSprite(okEnable.Path());
        okButton->SetInteractable(true);
    }
}

// Accepts a single digit from 1 to 9: "4" gives 4. Text such as "12" or an empty string becomes 0,
// which OnClickStar rejects with a log entry and no change.
void RatePanel::OnClickStarArg(const std::string& id) {
    // Scene-bound buttons pass their argument as text.
    OnClickStar(id.size() == 1 && id[0] >= '1' && id[0] <= '9' ? id[0] - '0' : 0);
}

void RatePanel::OnClickRate() {
    if (numberRate == 0) return;  // the OK button is off until a star is chosen
    if (numberRate == 5 && MasterControl::Instance) MasterControl::Instance->OpenURL(storeLink);
    engine::Log::Info("Numberrate: ", numberRate);
    node().SetActive(false);
    if (thankPanel) thankPanel->SetActive(true);
    // The value is non-zero here because of the check at the top, and a non-zero value is what
    // ends later prompts.
    PrefInfo::Set(PrefKey::Rate, numberRate);
}

void RatePanel::ClosePanel() {
    node().SetActive(false);
    if (HomeController::Instance) HomeController::Instance->OnClickPlayNowBtn();
}

}  // namespace kegloop
