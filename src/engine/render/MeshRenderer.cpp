/*
 * Draws a mesh one sub-mesh at a time, each with its own material, and keeps track of which
 * materials belong to this renderer alone. The materials and their ownership flags are parallel
 * lists: shared entries are copied the first time code asks to edit them. Awake replaces materials
 * marked shared with the run-wide ones. Draw takes the mesh set by code or the one cached from the
 * polygon, transforms it to pixels, tints and maps the vertices, and asks the art cache for a
 * texture sized and tiled to suit.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Walks the material list for the field visitor; a material written through it becomes this
// renderer's own.
class MaterialListAccess final : public ListAccess {
public:
    MaterialListAccess(std::vector<std::shared_ptr<Material>>& list, std::vector<bool>& owned) : list_(list), owned_(owned) {}
    size_t Size() const override { return list_.size(); }
    // Keeps both lists the same length. New slots count as owned and null ones are filled, because
    // VisitElement dereferences its entry unchecked.
    void Resize(size_t n) override {
        list_.resize(n);
        owned_.resize(n, true);
        for (auto& m : list_)
            if (!m) m = std::make_shared<Material>();
    }
    void VisitElement(size_t i, FieldVisitor& v) override { list_[i]->Fields(v); }

private:
    std::vector<std::shared_ptr<Material>>& list_;
    std::vector<bool>& owned_;
};

// Scratch buffers common to all mesh renderers. Draw refills them, so their contents mean nothing
// after the next renderer draws.
std::vector<Vertex> gVerts;
std::vector<Vec2> gPixels;

// One instance stands in for every missing material, so an edit made through it would show on all
// renderers that fall back to it.
const std::shared_ptr<Material>& DefaultMaterial() {
    static std::shared_ptr<Material> m = std::make_shared<Material>();
    return m;
}

}  // namespace

void MeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("polygon", polygon);
    MaterialListAccess access(materials_, owned_);
    v.List("materials", access);
}

void MeshRenderer::Awake() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        const std::shared_ptr<Material>& m = materials_[i];
        if (!m || !m->shared) continue;
        if (m->name.empty()) {
            Log::Error("MeshRenderer on ", node().Path(), ": material ", i, " is marked shared but has no name; give it one");
            continue;
        }
        std::shared_ptr<Material> one = Material::Shared(m->name);
        // The copy carries the shared flag across, so later renderers find it set and leave the
        // material as it is.
        if (!one->shared) *one = *m;  // the first to wake sets it up
        SetSharedMaterial(std::move(one), int(i));
    }
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

// A mesh given by SetMesh wins over the polygon. The whole outline is compared with the one last
// built from, so edits to the public field are noticed without a setter.
const Mesh* MeshRenderer::mesh() const {
    if (mesh_) return mesh_.get();
    if (polygon.empty()) return nullptr;
    if (!polygonMesh_ || polygonBuiltFrom_ != polygon) {
        auto m = std::make_shared<Mesh>(Mesh::FromPolygon(polygon));
        if (m->vertices.empty())
            Log::Error("MeshRenderer on ", node().Path(), ": the polygon has fewer than 3 points or no area; nothing is drawn");
        // A failed build is cached as well, so the error is logged once per outline and not on
        // every draw.
        polygonMesh_ = std::move(m);
        polygonBuiltFrom_ = polygon;
    }
    return polygonMesh_.get();
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial(int i) const {
    if (i < 0 || size_t(i) >= materials_.size()) return DefaultMaterial();
    return materials_[size_t(i)];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m, int i) {
    if (i < 0) {
        Log::Error("MeshRenderer: material index ", i, " is negative");
        return;
    }
    if (size_t(i) >= materials_.size()) {
        materials_.resize(size_t(i) + 1);
        owned_.resize(size_t(i) + 1, true);
        // Setting index 3 in an empty list creates 0 to 2 as well; those fillers are this
        // renderer's own.
        for (auto& x : materials_)
            if (!x) x = std::make_shared<Material>();
    }
    materials_[size_t(i)] = m ? std::move(m) : std::make_shared<Material>();
    owned_[size_t(i)] = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
    for (auto& x : materials_)
        if (!x) x = std::make_shared<Material>();
}

// Copy on first write. A slot past the end gets a fresh material, and its flag has to be set after
// SetSharedMaterial has cleared it, or the new material would be copied again at once. The
// reference stays good only while the slot keeps that material.
Material& MeshRenderer::material(int i) {
    if (i < 0) i = 0;
    if (size_t(i) >= materials_.size()) SetSharedMaterial(std::make_shared<Material>(), i), owned_[size_t(i)] = true;
    if (!owned_[size_t(i)]) {
        materials_[size_t(i)] = std::make_shared<Material>(*materials_[size_t(i)]);
        owned_[size_t(i)] = true;
    }
    return *materials_[size_t(i)];
}

void MeshRenderer::Draw(RenderContext& ctx) {
    const Mesh* m = mesh();
    if (!m || m->vertices.empty()) return;
    Affine2 px = ctx.ToPixels(node().LocalToWorld());
    size_t n = m->vertices.size();
    // Positions are transformed once and reused by all sub-meshes; only colours and uvs depend on
    // the material.
    gPixels.resize(n);
    for (size_t i = 0; i < n; ++i) gPixels[i] = px.Apply(m->vertices[i]);
    for (size_t s = 0; s < m->submeshes.size(); ++s) {
        const auto& tris = m->submeshes[s];
        if (tris.size() < 3) continue;
        const Material& mat = materials_.empty() ? *DefaultMaterial() : *materials_[std::min(s, materials_.size() - 1)];
        if (mat.color.a <= 0) continue;
        gVerts.resize(n);
        // These bounds cover all the mesh's vertices, not just those this sub-mesh indexes.
        Vec2 uvLo{1e30f, 1e30f}, uvHi{-1e30f, -1e30f}, pxLo{1e30f, 1e30f}, pxHi{-1e30f, -1e30f};
        for (size_t i = 0; i < n; ++i) {
            Color vc = i < m->colors.size() ? m->colors[i] : Color::White();
            Vec2 uv = i < m->uv.size() ? m->uv[i] : Vec2{};
            uv = {mat.textureOffset.x + uv.x * mat.textureScale.x, mat.textureOffset.y + uv.y * mat.textureScale.y};
            // Texture v runs down the image, mesh v up.
            gVerts[i] = {gPixels[i], {vc.r * mat.color.r, vc.g * mat.color.g, vc.b * mat.color.b, vc.a * mat.color.a}, {uv.x, 1 - uv.y}};
            uvLo = {std::min(uvLo.x, gVerts[i].uv.x), std::min(uvLo.y, gVerts[i].uv.y)};
            uvHi = {std::max(uvHi.x, gVerts[i].uv.x), std::max(uvHi.y, gVerts[i].uv.y)};
            pxLo = {std::min(pxLo.x, gPixels[i].x), std::min(pxLo.y, gPixels[i].y)};
            pxHi = {std::max(pxHi.x, gPixels[i].x), std::max(pxHi.y, gPixels[i].y)};
        }
        std::shared_ptr<Texture> tex;
        if (!mat.texture.Empty()) {
            // Repeat the art as often as the uvs reach, and map them into that tiled texture.
            Vec2 base{std::floor(uvLo.x), std::floor(uvLo.y)};
            // Counts and sizes are clamped as floats: a mesh or texture scale blown up past the
            // int range (or to NaN) stays defined.
            auto upTo = [](float v, int most) { return v >= 1 ? (v < float(most) ? int(std::ceil(v)) : most) : 1; };
            // The small margin keeps uvs that end on a whole number, give or take rounding, from
            // asking for another tile: a reach of 2 becomes 1.9999 and rounds up to 2.
            int tilesX = upTo(uvHi.x - base.x - 1e-4f, 8);
            int tilesY = upTo(uvHi.y - base.y - 1e-4f, 8);
            float spanU = std::max(uvHi.x - uvLo.x, 1e-3f), spanV = std::max(uvHi.y - uvLo.y, 1e-3f);
            auto tilePixels = [&](float v) { return upTo(v, 2048); };
            // Pixels covered by one repeat: a mesh 400 pixels wide with uvs spanning 2 asks for
            // art 200 wide, before quantizing.
            int tileW = tilePixels((pxHi.x - pxLo.x) / spanU);
            int tileH = tilePixels((pxHi.y - pxLo.y) / spanV);
            tex = ctx.device().art().Get(mat.texture.Path(), ArtCache::QuantizeSize(tileW), ArtCache::QuantizeSize(tileH),
                                         tilesX, tilesY);
            tilesX = Mathf::Clamp(tilesX, 1, 8);
            tilesY = Mathf::Clamp(tilesY, 1, 8);
            for (size_t i = 0; i < n; ++i)
                gVerts[i].uv = {(gVerts[i].uv.x - base.x) / float(tilesX), (gVerts[i].uv.y - base.y) / float(tilesY)};
        }
        ctx.DrawTriangles(gVerts.data(), int(n), tris.data(), int(tris.size()), tex.get());
    }
}

}  // namespace engine
