/*
 * Asks the sound manager for a knock when a collision begins with a node tagged Block or Ground,
 * and stays silent for other tags or without a manager.
 */
#include "game/objects/BlockController.h"

#include "audio/SoundManager.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace kegloop {

void BlockController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    const engine::Node& other = collision.collider->node();
    if (!other.CompareTag("Block") && !other.CompareTag("Ground")) return;
    if (SoundManager::Instance) SoundManager::Instance->ObjVObj();
}

}  // namespace kegloop
