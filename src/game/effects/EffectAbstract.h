// Base of every pooled effect. The pool hands out an idle instance and the caller starts
// it with one of the `Active` variants; each effect class acts on the variants it cares
// about and leaves the others as below. An effect is free again as soon as `IsActive`
// turns false: nobody hands it back.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
struct Mesh;
}

namespace kegloop {

class EffectAbstract : public engine::Component {
public:
    const engine::MethodTable* Methods() const override;

    /// Busy: by default, the node is active in the hierarchy.
    virtual bool IsActive() const;
    /// Moves the node to world `pos` and switches it on.
    virtual void Active(engine::Vec3 pos);
    /// Same as Active(pos); `mass` is for effects that scale with it.
    virtual void Active(engine::Vec3 pos, float mass);
    virtual void Active(engine::Vec3 pos, engine::Color color, const engine::ArtRef& sprite, bool playSFX);
    /// `amount` particles in `color`.
    virtual void Active(engine::Vec3 pos, engine::Color color, int amount);
    virtual void Active(engine::Vec3 pos, engine::Color color, bool vibration) = 0;
    virtual void Active(engine::Vec3 pos, const std::shared_ptr<const engine::Mesh>& mesh);

    /// Switches the node off, which frees the effect when `IsActive` is the node's state.
    void Deactive();

protected:
    /// Puts the node at `pos` relative to the pool's node (the world when there is none).
    void PlaceUnderManager(engine::Vec3 pos);
};

}  // namespace kegloop
