// The lifetime pin count: pins knocked in won levels against the pins of every Normal
// level. The first wake counts the pins of the level templates and, once per install,
// seeds the stored count from the levels already finished (a save from before the count
// existed). Each showing animates the bar towards the stored count.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class Image;
class Label;
}

namespace kegloop {

class PinProgress : public engine::Component {
    ENGINE_COMPONENT(PinProgress)
public:
    engine::Ref<engine::Node> holder;       // the Normal level maps; default: the level generator's
    int totalPin = 0;
    engine::Ref<engine::Image> progressBar;  // filled image
    engine::Ref<engine::Label> progressText;
    bool first = false;                      // shown once since waking
    bool useEffect = true;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    /// Shows `value` of `totalPin` (text rounded, bar its share).
    void Display(float value);

private:
    engine::Routine CountTo(int to, bool downward);
    std::string text_;
};

}  // namespace kegloop
