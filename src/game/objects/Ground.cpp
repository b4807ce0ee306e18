/*
 * Builds the visible mesh from an outline at start. Initialize recolours a sprite and stops there,
 * or else takes the outline from GetPolygon and hands the mesh and material to a renderer, adding
 * one if needed.
 */
#include "game/objects/Ground.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderOutline.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace kegloop {

void Ground::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("material", material);
    v("materialScale", materialScale);
    v("materialOffset", materialOffset);
    v("polygon", polygon);
    v("triangulation", triangulation);
}

void Ground::Start() { Initialize(); }

const std::vector<engine::Vec2>& Ground::GetPolygon() {
    // An outline loaded through Fields wins over the colliders; one found below is stored in the
    // same member, so later calls return here.
    if (!polygon.empty()) return polygon;
    std::vector<engine::Collider2D*> colliders;
    node().GetComponents(colliders);
    for (engine::Collider2D* c : colliders)
        if (engine::ColliderOutline(*c, polygon)) return polygon;
    engine::Log::Error("Ground: '", node().Path(), "' has no box, circle or polygon collider to take its outline from");
    return polygon;
}

void Ground::Initialize() {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        sprite->color = material.color;
        return;
    }
    const std::vector<engine::Vec2>& outline = GetPolygon();
    // Leaves before a renderer is added, so a piece without an outline gets no empty mesh.
    if (outline.empty()) return;
    auto* mr = GetComponent<engine::MeshRenderer>();
    if (!mr) mr = node().AddComponent<engine::MeshRenderer>();
    mr->SetMesh(std::make_shared<engine::Mesh>(
        engine::Mesh::FromPolygon(outline, triangulation, materialScale, materialOffset)));
    // The renderer gets its own copy, so later changes to the material member do not reach it.
    mr->SetSharedMaterial(std::make_shared<engine::Material>(material));
}

}  // namespace kegloop
