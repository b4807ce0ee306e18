// The general message popup: a title, a message and the buttons its set-up asks for (OK,
// OK beside a play or shop button, close). Used for the update notice, purchase results,
// locked challenge modes and connection errors. While it is open the back key is off.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/framework/PanelInterface.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Label;
}

namespace kegloop {

class MessageController : public PanelInterface {
    ENGINE_COMPONENT(MessageController)
public:
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> messageText;
    engine::Ref<engine::Label> messageText2;   // the message beside a skin preview
    engine::Ref<engine::Label> playText;
    engine::Ref<engine::Node> okBtn1, okBtn2, playBtn, shopBtn, closeBtn;
    engine::Ref<engine::Image> previewSkinImg;
    std::vector<engine::ArtRef> previewSprites;  // by skin id
    std::string playFormat = "PLAY\n<size=40>(LEVEL {0})</size>";  // {0}: the next Normal level
    std::function<void(bool)> callback;          // OK calls it with true (not copied by clones)

    using PanelInterface::SetUp;
    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void OnEnable() override;
    void OnDisable() override;

    /// Title and message with OK; `callback` (may be empty) runs with true on OK.
    void SetUp(const std::string& title, const std::string& message, std::function<void(bool)> callback);
    /// With the preview of skin `skinID`.
    void SetUp(const std::string& title, const std::string& message, int skinID);
    /// A locked challenge: OK, or with Normal levels left, a button that plays the next one.
    void SetUp(const std::string& title, const std::string& message, bool isChallenge);
    void SetUpShop(const std::string& title, const std::string& message);
    void SetUpShop(const std::string& title, const std::string& message, int skinID);
    /// Also shows the close button.
    void ActiveClose();
    void OnClickOkButton();
    void OpenShop();
    void PlayNormalMode();
    void ClosePanel() override;

private:
    void Texts(const std::string& title, const std::string& message, bool beside);
    void Buttons(bool ok1, bool ok2, bool play, bool shop);
    void Preview(int skinID);
};

}  // namespace kegloop
