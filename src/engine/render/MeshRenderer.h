// Draws a mesh with a list of materials: sub-mesh i with material i (the last material for
// any beyond). The mesh comes from code (SetMesh) or from the `polygon` field.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    /// Outline in local units; when set, the mesh is made from it.
    std::vector<Vec2> polygon;

    void Fields(FieldVisitor& v) override;
    /// Swaps each material marked `shared` for the run's one of its name.
    void Awake() override;

    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// The mesh (made from `polygon` when that changed); may be null.
    const Mesh* mesh() const;

    int MaterialCount() const { return int(materials_.size()); }
    /// Material `i` as shared with others (edits change every renderer that shares it).
    const std::shared_ptr<Material>& sharedMaterial(int i = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> m, int i = 0);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    /// This renderer's own copy of material `i`, made on first call (edits stay here).
    Material& material(int i = 0);

    void Draw(RenderContext& ctx) override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    std::shared_ptr<const Mesh> mesh_;
    mutable std::shared_ptr<const Mesh> polygonMesh_;
    mutable std::vector<Vec2> polygonBuiltFrom_;
};

}  // namespace engine
