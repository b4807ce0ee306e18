// Travels from point to point at `speed` units per second: round the list (`loop`) or
// back and forth along it. A point counts as reached within `archorRadius` (in x and y).
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "game/objects/FrameMover.h"

namespace kegloop {

class MoveTrackingPoint : public FrameMover {
    ENGINE_COMPONENT(MoveTrackingPoint)
public:
    engine::Ref<engine::Node> trans;
    std::vector<engine::Ref<engine::Node>> poss;   ///< the points, in order
    float speed = 1.5f;                            ///< units per second
    float archorRadius = 0.1f;
    int curretPosIndex = 0;
    bool loop = true;                              ///< round the list; false: back and forth
    bool dir = true;                               ///< forward along the list

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

protected:
    void Advance(float dt) override;

private:
    void NextPoint();
};

}  // namespace kegloop
