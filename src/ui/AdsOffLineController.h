// The offline reward panel: the house ad the service hub shows in place of a rewarded
// video when none is available. It can be closed once its time has run out; closing it
// then gives the pending reward (offline). Taken away any other way, the pending request
// is answered with no reward, so nothing waits for an answer for ever.
#pragma once

#include <vector>

#include "app/framework/PanelInterface.h"
#include "engine/core/Routine.h"

namespace engine {
class Label;
class Button;
class Image;
}  // namespace engine

namespace kegloop {

class AdsOffLineController : public PanelInterface {
    ENGINE_COMPONENT(AdsOffLineController)
public:
    bool isCountDown = false;
    float time = 5;    // seconds before the panel may be closed
    float timing = 0;  // seconds left
    bool success = false;
    engine::Ref<engine::Label> countDownText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Node> xImage;
    std::vector<engine::Ref<engine::Node>> objs;  // the house-ad pictures

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void OnDisable() override;

    void Active() override;
    void ClosePanel() override;
    void OnClickCloseBtn();
    void GetReward();
    void Log();
    /// `dt` seconds of the countdown.
    void Step(float dt);

private:
    engine::Routine Count();
    bool answered_ = true;  // the pending request has its answer
};

}  // namespace kegloop
