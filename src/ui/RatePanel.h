// The rating popup after chosen Normal levels: five stars, then "Rate" stores the choice
// (a non-zero "Rate" ends every later prompt); five stars also open the store page. Closing
// it (or tapping outside, OnClickImgOG) plays the next Normal level.
#pragma once

#include <string>
#include <vector>

#include "app/framework/PanelInterface.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
}

namespace kegloop {

class RatePanel : public PanelInterface {
    ENGINE_COMPONENT(RatePanel)
public:
    std::vector<engine::Ref<engine::Image>> listStar;  // the five star buttons
    engine::ArtRef starEnable, starDisable, okEnable, okDisable;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Node> thankPanel;
    int numberRate = 0;
    std::string storeLink = "https://play.google.com/store/apps/details?id=com.kegloop.game";

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void OnEnable() override;

    void resetState();
    void OnClickStar(int id);
    /// OnClickStar with the star's number as text (how scene buttons pass it).
    void OnClickStarArg(const std::string& id);
    void OnClickRate();
    void ClosePanel() override;
};

}  // namespace kegloop
