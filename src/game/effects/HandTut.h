// A pointing hand shown a limited number of times: each time its screen is built (the
// component wakes) counts one showing, stored under "HandTut" + id. A player with fewer
// coins than `targetCoin` does not see it, and that wake counts nothing. With `doneKey` set
// the hand goes for good once that hint has been done (the play button's hand, once the
// player has made a first cut), counted showings or not.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace kegloop {

class HandTut : public engine::Component {
    ENGINE_COMPONENT(HandTut)
public:
    int id = 0;
    int targetCoin = 0;   ///< coins the player must have
    int showTime = 1;     ///< how many times it may be shown
    std::string doneKey;  ///< a done hint's stored key; empty: showings alone decide

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;

    void Deactive();
    void Awake() override;
};

}  // namespace kegloop
