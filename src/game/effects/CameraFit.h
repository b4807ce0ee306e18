// Keeps the levels' width on screen. Levels are laid out for a view `width` units across
// and `height` high (9 × 16, a 9:16 phone); a narrower screen (9:19.5) gets a taller view so
// nothing at the sides is cut off, a wider one (3:4) shows more at the sides, up to
// `widest` units: a window wider still (a landscape desktop) shows the level in a column
// that wide, the backdrop camera's picture filling the sides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Camera;
}

namespace kegloop {

class CameraFit : public engine::Component {
    ENGINE_COMPONENT(CameraFit)
public:
    float width = 9;    ///< world units always visible across
    float height = 16;  ///< world units always visible up and down
    float widest = 0;   ///< world units across at most (0: no limit); the sides show the backdrop

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    /// Sets the camera's size for the current screen.
    void Fit();

    /// The camera size that shows at least width × height on a screen of `aspect`.
    static float SizeFor(float aspect, float width, float height);

private:
    engine::Ref<engine::Camera> camera_;
};

}  // namespace kegloop
