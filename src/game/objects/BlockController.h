// A block that knocks audibly against other blocks and the ground.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class BlockController : public engine::Component {
    ENGINE_COMPONENT(BlockController)
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace kegloop
