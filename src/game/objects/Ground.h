// Static ground whose visible mesh is made from its collision shape, so what a ball rolls
// on is what the player sees. A ground piece drawn by a sprite keeps its sprite and only
// takes the material's colour.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace kegloop {

class Ground : public engine::Component {
    ENGINE_COMPONENT(Ground)
public:
    engine::Material material;               ///< the generated mesh's look
    engine::Vec2 materialScale{1, 1};        ///< texture repeats across the mesh
    engine::Vec2 materialOffset;             ///< texture widths
    std::vector<engine::Vec2> polygon;       ///< outline in the node's space, made once
    engine::Triangulation triangulation = engine::Triangulation::Earclip;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    /// The outline of the first collider of the object that has one (cached); empty, and
    /// logged, when none has.
    const std::vector<engine::Vec2>& GetPolygon();

private:
    void Initialize();
};

}  // namespace kegloop
