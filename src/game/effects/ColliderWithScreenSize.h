// Invisible walls on the visible left and right edges of the screen, on the physics layer
// "BackGround", so that whatever a knock throws sideways stays in play on any screen shape.
// There are no top or bottom walls: balls still fall out of the bottom. The walls are
// placed at the first frame and again whenever the view's size changes (a resized window).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Camera;
}

namespace kegloop {

class ColliderWithScreenSize : public engine::Component {
    ENGINE_COMPONENT(ColliderWithScreenSize)
public:
    static ColliderWithScreenSize* Instance;
    float colDepth = 4;              ///< wall thickness, world units
    float zPosition = 0;             ///< depth of the walls
    engine::Vec2 screenSize;         ///< half the visible width and height, world units
    engine::Vec3 cameraPos;          ///< the main camera's position when placed
    engine::Ref<engine::Node> leftCollider;
    engine::Ref<engine::Node> rightCollider;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Measures the view of the main camera and puts the walls on its edges.
    void Place();

private:
    engine::Node* MakeWall(const char* name);
    engine::Ref<engine::Camera> cam_;
    engine::Vec2 placedFor_;   // screen pixels and
    float placedSize_ = 0;     // camera size and
    float placedClip_ = 0;     // column width the walls were placed for
};

}  // namespace kegloop
