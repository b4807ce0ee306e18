// The three-star offer after a win with fewer stars: a video raises the win to three stars
// before the win panel opens; the offer counts down on the physics steps and the win panel
// opens with the stars won when it runs out or is declined. The countdown stands still
// while the offer's video is open, so a late reward never meets a timeout that already
// opened the win panel, and the win panel opens once whatever arrives last.
#pragma once

#include <string>
#include <vector>

#include "app/framework/PanelInterface.h"

namespace engine {
class Image;
class Label;
class Node;
}

namespace kegloop {

class Get3StarController : public PanelInterface {
    ENGINE_COMPONENT(Get3StarController)
public:
    static Get3StarController* Instance;
    int star = 1;
    engine::Ref<engine::Label> subText;
    std::vector<engine::Ref<engine::Node>> listStar;  // the three star images
    bool isCountDown = false;
    float time = 5;  // seconds the offer stands
    float timing = 0;
    engine::Ref<engine::Image> progressImg;
    bool success = false;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void Active() override;
    /// Ends the offer: the win panel opens with the stars the level controller holds.
    void Deactive() override;
    void ClosePanel() override;
    void OnClickBackBtn();
    /// The video button: the countdown waits for the video; its reward is
    /// Controller.On3StarRewarded, anything else lets the countdown run on.
    void WatchVideo();

private:
    bool ended_ = false;  // the win panel was asked for in this offer
};

}  // namespace kegloop
