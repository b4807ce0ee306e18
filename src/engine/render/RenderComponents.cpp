/*
 * Adds the camera and the sprite, mesh, line and text renderers to the one global component
 * registry.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace engine {

// ParticleSystem is not added here: RegisterParticleComponents takes the registry as an argument.
void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Global();
    r.Add<Camera>();
    r.Add<SpriteRenderer>();
    r.Add<MeshRenderer>();
    r.Add<LineRenderer>();
    r.Add<TextRenderer>();
}

}  // namespace engine
