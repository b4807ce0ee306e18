// Pointer routing for screen-space UI. Once per frame, before the first canvas updates:
// when the primary pointer goes down, the topmost graphic that takes the pointer (over
// every canvas, the highest sortingOrder first) picks the target node, and every enabled
// component there gets OnPointerDown. When it goes up, the pressed node gets OnPointerUp,
// and OnPointerClick too when the pointer is still over it.
//
// The target is the hit graphic's node, or its nearest ancestor that carries behaviour
// when the hit node only shows things (a label or icon inside a button, the full-screen
// backdrop of a popup): nodes whose components are all RectTransform, graphics,
// CanvasGroup, GridLayout, Animator, AudioSource or ParticleSystem pass the pointer up.
// A graphic covers whatever lies below it, so a popup's backdrop keeps the buttons
// underneath from being pressed.
#pragma once

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace engine {

class Canvas;
class Graphic;

class UISystem final : public SceneSystem {
public:
    explicit UISystem(Scene& scene) : scene_(scene) {}

    void Add(Canvas* c);
    void Remove(Canvas* c);
    /// Routes this frame's pointer events (runs once per frame, whoever calls it).
    void Route();

    /// The topmost pointer-taking graphic under `pixel` over every canvas, or null.
    Graphic* RaycastTop(Vec2 pixel);
    /// The node a hit on `graphic` is delivered to.
    static Node* TargetFor(Graphic* graphic);
    /// True when the current press went down on UI (game input should ignore it). Routes
    /// this frame's events first, so it is right whichever component asks first.
    bool PointerOverUI() {
        Route();
        return overUI_;
    }
    /// The node pressed now, or null.
    Node* pressed() const { return pressed_.Get(); }

private:
    void Deliver(Node* n, int kind, const PointerEvent& e);
    Scene& scene_;
    std::vector<Canvas*> canvases_;
    uint64_t routedFrame_ = 0;
    Ref<Node> pressed_;
    bool overUI_ = false;
};

}  // namespace engine
