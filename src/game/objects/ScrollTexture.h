// Drifts the texture of its mesh: each frame the material's "_Offset" moves on by
// `speedMove` (about 0.6 texture widths a second with the defaults), or with `isLoop`
// sways between 0.9 and 1.1 by 0.01 a frame. The mesh draws the offset as its texture
// offset, on top of the one the content gave it (so tiled pieces stay lined up).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class MeshRenderer;
class Material;
}  // namespace engine

namespace kegloop {

class ScrollTexture : public engine::Component {
    ENGINE_COMPONENT(ScrollTexture)
public:
    engine::Material* _material = nullptr;   ///< the mesh's own copy, taken at start
    float speed = 1;                         ///< the offset's x now
    float direct = -1;
    float speedMove = 0.01f;                 ///< offset per frame
    bool isLoop = false;
    // Kept for scenes that set them; nothing reads them.
    engine::Vec3 start{1, 1, 0};
    engine::Vec3 end{0.5f, 1, 0};
    float currentscroll = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    /// The per-frame drift, one step a frame for as long as the component runs.
    engine::Routine Scrolling();

private:
    void Step();
    engine::Ref<engine::MeshRenderer> mesh_;
    engine::Vec2 baseOffset_;
};

}  // namespace kegloop
