/*
 * Fills one shared popup for several kinds of message. Each set-up writes the texts, chooses the
 * buttons and the skin preview, and calls Active to open the panel. The buttons then lead out of
 * it: OK runs the stored callback and closes, while the play button hands over to HomeController.
 * Opening and closing also switch AppShell's canBack flag, through OnEnable and OnDisable.
 */
#include "ui/MessageController.h"

#include "app/framework/AppShell.h"
#include "app/framework/TextFormat.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "persistence/PrefInfo1.h"
#include "services/FireBaseManager.h"
#include "ui/HomeController.h"

namespace kegloop {

using engine::Log;

namespace {
void Show(const engine::Ref<engine::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

void MessageController::Fields(engine::FieldVisitor& v) {
    PanelInterface::Fields(v);
    v("titleText", titleText);
    v("messageText", messageText);
    v("messageText2", messageText2);
    v("playText", playText);
    v("okBtn1", okBtn1);
    v("okBtn2", okBtn2);
    v("playBtn", playBtn);
    v("shopBtn", shopBtn);
    v("closeBtn", closeBtn);
    v("previewSkinImg", previewSkinImg);
    v("previewSprites", previewSprites);
    v("playFormat", playFormat);
}

const engine::MethodTable* MessageController::Methods() const {
    // Built once, on the first call, starting from the base panel's table so that the inherited
    // method names stay reachable beside the three added here.
    static const engine::MethodTable table = engine::MethodTable(PanelInterface::Methods())
                                                 .Add("OnClickOkButton", &MessageController::OnClickOkButton)
                                                 .Add("OpenShop", &MessageController::OpenShop)
                                                 .Add("PlayNormalMode", &MessageController::PlayNormalMode);
    return &table;
}

void MessageController::OnEnable() {
    if (AppShell::Instance) AppShell::Instance->canBack = false;
}

void MessageController::OnDisable() {
    // The three-star offer resumes its countdown itself once it exists; until then the back
    // key simply comes back.
    if (AppShell::Instance) AppShell::Instance->canBack = true;
}

// `beside` picks which of the two message labels is used. The other is hidden, so a message from
// an earlier use of the popup can't show next to the new one.
void MessageController::Texts(const std::string& title, const std::string& message, bool beside) {
    if (titleText) titleText->SetText(title);
    engine::Label* shown = beside ? messageText2.Get() : messageText.Get();
    engine::Label* hidden = beside ? messageText.Get() : messageText2.Get();
    if (shown) {
        shown->SetText(message);
        shown->node().SetActive(true);
    }
    if (hidden) hidden->node().SetActive(false);
}

// Sets all four buttons each time, on or off, so none is left over from the previous message. The
// close button is separate.
void MessageController::Buttons(bool ok1, bool ok2, bool play, bool shop) {
    Show(okBtn1, ok1);
    Show(okBtn2, ok2);
    Show(playBtn, play);
    Show(shopBtn, shop);
}

// A negative id means no picture and hides the image quietly; an id past the end of the list hides
// it too but is logged. With three sprites, 0 to 2 show, 3 logs an error.
void MessageController::Preview(int skinID) {
    if (!previewSkinImg) return;
    bool has = skinID >= 0 && size_t(skinID) < previewSprites.size();
    if (!has && skinID >= 0) Log::Error("MessageController: no preview sprite for skin ", skinID);
    if (has) previewSkinImg->SetSprite(previewSprites[size_t(skinID)].Path());
    previewSkinImg->node().SetActive(has);
}

void MessageController::SetUp(const std::string& title, const std::string& message,
                              std::function<void(bool)> cb) {
    // The close button starts hidden here, so ActiveClose has to be called after this set-up, not
    // before it.
    Show(closeBtn, false);
    Texts(title, message, false);
    Active();
    Buttons(true, false, false, false);
    Preview(-1);
    callback = std::move(cb);
}

void MessageController::ActiveClose() { Show(closeBtn, true); }

void MessageController::SetUpShop(const std::string& title, const std::string& message) {
    Texts(title, message, false);
    Active();
    Buttons(false, true, false, true);
    Preview(-1);
}

void MessageController::SetUp(const std::string& title, const std::string& message, int skinID) {
    Texts(title, message, true);
    Buttons(true, false, false, false);
    Preview(skinID);
    Active();
}

void MessageController::SetUpShop(const std::string& title, const std::string& message, int skinID) {
    Texts(title, message, true);
    Buttons(false, true, false, true);
    Preview(skinID);
    Active();
}

// The unnamed bool only selects this overload; true and false act alike.
void MessageController::SetUp(const std::string& title, const std::string& message, bool) {
    Texts(title, message, false);
    Active();
    Preview(-1);
    // Without PrefInfo1 the count is 0 and the button offers level 1. A count of 57 offers level
    // 58, and 199 offers level 200; from 200 on there is no next level, so OK stands alone.
    int current = PrefInfo1::Instance ? PrefInfo1::Instance->GetCurrentLevel(GameMode::Normal) : 0;
    if (current >= 200) {
        Buttons(true, false, false, false);
        return;
    }
    Buttons(false, true, true, false);
    if (playText) playText->SetText(FormatText(playFormat, {std::to_string(current + 1)}));
}

// An empty callback is allowed: OK then just closes the popup.
void MessageController::OnClickOkButton() {
    if (callback) {
        // The callback may open this popup again with a new callback: call a copy.
        std::function<void(bool)> cb = callback;
        cb(true);
    }
    Deactive();
}

void MessageController::OpenShop() {
    Deactive();
    Log::Info("MessageController: no shop yet");
}

void MessageController::PlayNormalMode() {
    node().SetActive(false);
    FireBaseManager::LogEvent("Click_PlayNormalMode");
    if (HomeController::Instance) HomeController::Instance->OnClickPlayNowBtn();
}

void MessageController::ClosePanel() { node().SetActive(false); }

}  // namespace kegloop
