// The swipe demonstration: a hand grows, presses, swipes along a drawn line, lets go and
// vanishes, over and over, until the player's first cut that hits something. The line is
// drawn in its own local space from the origin to (4, 0, 0); the hand's child carries its
// sprite. With `doneKey` set the first such cut is remembered, and the demonstration never
// shows again, in any attempt or run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

namespace engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace kegloop {

class Tutorial : public engine::Component {
    ENGINE_COMPONENT(Tutorial)
public:
    static constexpr float kSwipeLength = 4.0f;   ///< local units along x
    static constexpr float kGrow = 0.25f;         ///< share of the way per frame
    static constexpr float kSwipe = 0.08f;
    static constexpr float kReturn = 0.4f;

    engine::Ref<engine::LineRenderer> lr;          ///< the demonstrated cut line (local space)
    engine::Ref<engine::Node> hand;                ///< its child carries the hand sprite
    std::vector<engine::ArtRef> handSprites;       ///< 0: open hand, 1: pressing hand
    engine::Ref<engine::Node> tutText;             ///< may be absent; hidden at the first cut
    bool didSlice = false;
    std::string doneKey;                           ///< stored once cut; empty: every attempt shows it

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void Active();
    void Deactive();
    /// The cut listener: hides `tutText`, sets `didSlice`.
    void OnSlice();

    void Start() override;

private:
    engine::Routine Demonstrate();
    void ShowSprite(int i);
    void SetLineEnd(engine::Vec3 p);
    /// After an animated frame: a cut seen ends the demonstration.
    bool EndedByCut();
    engine::SpriteRenderer* sprite_ = nullptr;
};

}  // namespace kegloop
