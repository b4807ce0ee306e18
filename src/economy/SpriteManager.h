// The skin catalogue: one material per ball skin and per pin skin, the skin id being the
// index. Skin 0 is always owned; pin ids 0..9 are the shop's, 10..14 the win screen's
// free pins. Objects wear skins through it (BowlingBall::ChangeSkin, Pin::ChangeSkin).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace kegloop {

class SpriteManager : public engine::Component {
    ENGINE_COMPONENT(SpriteManager)
public:
    static SpriteManager* Instance;

    std::vector<engine::ArtRef> skinPreviews;
    std::vector<engine::ArtRef> ballPreviews;  // flat pictures of each skin, by id (shop, win panel)
    std::vector<engine::ArtRef> pinPreviews;
    std::vector<engine::Material> ballMaterials;
    std::vector<engine::Material> pinMaterial;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// The shared material of ball skin `id`, or null (logged) when there is none.
    std::shared_ptr<engine::Material> BallMaterial(int id);
    /// The shared material of pin skin `id`, or null (logged) when there is none.
    std::shared_ptr<engine::Material> PinMaterial(int id);

private:
    static std::shared_ptr<engine::Material> Pick(const std::vector<engine::Material>& list,
                                                  std::vector<std::shared_ptr<engine::Material>>& shared, int id,
                                                  const char* what);
    // Renderers share one material per skin, made on first use.
    std::vector<std::shared_ptr<engine::Material>> ballShared_;
    std::vector<std::shared_ptr<engine::Material>> pinShared_;
};

}  // namespace kegloop
