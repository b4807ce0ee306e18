// The skins level objects wear: the player's choice and the skin registry's materials.
// Safe without the preference singleton or the registry (small test scenes, the home
// screen's toy).
#pragma once

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
class Node;
template <typename T> class Ref;
}

namespace kegloop {

/// The player's skins and the registry's materials for them (null when out of range).
int CurrentPinSkin();
int CurrentBallSkin();
std::shared_ptr<engine::Material> PinSkinMaterial(int id);
std::shared_ptr<engine::Material> BallSkinMaterial(int id);
/// Puts `material` on the object's mesh renderer (found into `mesh` when unset), or its
/// texture on a sprite renderer; false (logged) when the object has neither.
bool WearSkin(engine::Node& node, engine::Ref<engine::MeshRenderer>& mesh, std::shared_ptr<engine::Material> material);

}  // namespace kegloop
