/*
 * Fills a component registry with the engine's own types and names the values of the enums their
 * fields use. Physics and UI types come from their own register functions, the rest are added
 * here. The registry belongs to the caller, but the enum names go into one table shared by the
 * whole program, so a call with a second registry sets the same names again. The field reader
 * finds them there by enum type.
 */
#include "engine/content/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Path.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/EnumNames.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Image.h"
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

    // Enum fields may be written by value name, as the enums spell them.
    SetEnumNames<RigidbodyType2D>({{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    // The numbers are written by hand and have to agree with the enum's own values, because the
    // reader stores the number listed here. Once an enum has names, a number without a row is
    // rejected too, so a new enum value needs a row.
    SetEnumNames<CollisionDetectionMode2D>({{"Discrete", 0}, {"Continuous", 1}});
    SetEnumNames<RigidbodySleepMode2D>({{"NeverSleep", 0}, {"StartAwake", 1}, {"StartAsleep", 2}});
    SetEnumNames<EffectorForceMode2D>({{"Constant", 0}, {"InverseLinear", 1}, {"InverseSquared", 2}});
    SetEnumNames<PathType>({{"Linear", 0}, {"CatmullRom", 1}});
    SetEnumNames<ParticleSpace>({{"Local", 0}, {"World", 1}});
    SetEnumNames<Triangulation>({{"Earclip", 0}, {"Fan", 1}});
    SetEnumNames<ParticleShape>({{"Point", 0}, {"Cone", 1}, {"Circle", 2}, {"Edge", 3}, {"Box", 4}});
    SetEnumNames<ParticleStopAction>({{"None", 0}, {"Disable", 1}, {"Destroy", 2}, {"Callback", 3}});
    SetEnumNames<HorizontalAlign>({{"Left", 0}, {"Center", 1}, {"Right", 2}});
    SetEnumNames<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                              {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    SetEnumNames<FillMethod>({{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}});
}

}  // namespace engine
