// One star of the win panel's row. Its entrance clip raises Active, which sets the
// animator's "Activated" (the star pops in over its grey slot) and hands on to the next
// star while the win has more stars; the last star won lets the panel go on.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Image;
}

namespace kegloop {

class StarImgWinGame : public engine::Component {
    ENGINE_COMPONENT(StarImgWinGame)
public:
    int idStar = 1;                         // 1 for the first star
    engine::Ref<StarImgWinGame> next;       // the following star, or none
    engine::Ref<engine::Animator> anim;     // looked up at the first frame when not set
    engine::Ref<engine::Image> fadedStar;   // the grey star underneath

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Start() override;

    void Sound();
    void HideFadedStar();
    void Active();
    /// Back to the grey slot with this star hidden (the panel closing).
    void ResetStar();
};

}  // namespace kegloop
