// The picture behind a level: picture (level − 1) modulo the count, so the pictures take
// turns along the levels. The picture covers the main camera's whole view on any screen
// shape, keeping its proportions (what does not fit is cut off evenly at the sides or at
// top and bottom).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
class SpriteRenderer;
}

namespace kegloop {

class BackGroundManager : public engine::Component {
    ENGINE_COMPONENT(BackGroundManager)
public:
    static BackGroundManager* Instance;
    engine::Ref<engine::SpriteRenderer> backGroundSR;
    std::vector<engine::ArtRef> backGroundSprites;
    int currentLevel = 0;   ///< the level last shown

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    /// Shows the background of `level` (numbers from 1).
    void Set(int level);
    /// The picture a level shows: (level − 1) modulo `count` (0 when there are none).
    static int PictureIndex(int level, int count);
    /// Scales the picture to cover the view of `camera`.
    void Cover(const engine::Camera& camera);

private:
    engine::Ref<engine::Camera> camera_;
    engine::Vec2 coveredView_;     // the view size the picture was last scaled for
    std::string coveredPath_;      // and its picture
};

}  // namespace kegloop
