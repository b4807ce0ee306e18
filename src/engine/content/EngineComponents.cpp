#include "engine/content/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& r) {
    RegisterPhysicsComponents(r);
    // render
    r.Add<Camera>();
    r.Add<SpriteRenderer>();
    r.Add<MeshRenderer>();
    r.Add<LineRenderer>();
    r.Add<TextRenderer>();
    r.Add<ParticleSystem>();
    // animation, audio
    r.Add<Animator>();
    r.Add<AudioSource>();
    RegisterUiComponents(r);
}

}  // namespace engine
