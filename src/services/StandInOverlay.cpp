/*
 * Builds a modal panel from scene nodes and turns its button clicks into an index that the owner
 * polls. Build creates the nodes and a shared click slot, each button writes its index there, and
 * ReleasedButton reads and clears it. Destroy ends the panel and can be called when none is shown.
 */
#include "services/StandInOverlay.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace kegloop {

namespace {

constexpr int kOrder = 30000;  // above every canvas of the game

// A rectangle anchored at `anchor` (0..1 of the screen) of `size` canvas units, or
// stretched over the whole screen when `size` is zero.
engine::Node* Rect(engine::Scene& scene, const std::string& name, engine::Node* parent, engine::Vec2 anchor,
                   engine::Vec2 size) {
    engine::Node* n = scene.CreateNode(name, parent);
    auto* rt = n->AddComponent<engine::RectTransform>();
    if (size.x == 0 && size.y == 0) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
    } else {
        rt->anchorMin = rt->anchorMax = anchor;
    }
    rt->sizeDelta = size;
    return n;
}

engine::Label* Text(engine::Node* n, const std::string& text, float size) {
    auto* l = n->AddComponent<engine::Label>();
    l->text = text;
    l->fontSize = size;
    l->shrinkToFit = true;  // a long product name still fits the screen
    return l;
}

}  // namespace

bool StandInOverlay::Build(engine::Scene& scene, const std::string& title, const std::vector<Button>& buttons) {
    // Removes an earlier panel first; otherwise its root would be overwritten below and its nodes
    // left in the scene.
    Destroy();
    engine::Node* root = scene.CreateNode("Stand-in Overlay");
    root->AddComponent<engine::Canvas>()->sortingOrder = kOrder;
    root_ = root;
    clicked_ = std::make_shared<int>(-1);

    engine::Node* backdrop = Rect(scene, "Backdrop", root, {}, {});
    backdrop->AddComponent<engine::Image>()->color = {0.05f, 0.05f, 0.08f, 0.96f};  // takes every press
    Text(Rect(scene, "Title", root, {0.5f, 0.675f}, {1000, 140}), title, 80);
    // The label is kept so that SetMessage can change the line without rebuilding the panel.
    message_ = Text(Rect(scene, "Message", root, {0.5f, 0.55f}, {1000, 90}), "", 48);

    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        // Maps view units from -1..1 to anchors in 0..1: a center of (-0.45, -0.3) becomes (0.275,
        // 0.35).
        engine::Node* bn = Rect(scene, b.text, root, {0.5f + 0.5f * b.center.x, 0.5f + 0.5f * b.center.y}, b.size);
        bn->AddComponent<engine::Image>()->color = {0.25f, 0.27f, 0.35f, 1};
        // The action holds the slot itself, not `this`, so a late click stays valid after Destroy
        // and cannot reach a newer panel's slot.
        std::shared_ptr<int> clicked = clicked_;
        int index = int(i);
        bn->AddComponent<engine::Button>()->onClick.push_back([clicked, index] { *clicked = index; });
        Text(Rect(scene, "Text", bn, {}, {}), b.text, 56);
    }
    return true;
}

void StandInOverlay::SetMessage(const std::string& text) {
    if (message_) message_->text = text;
}

int StandInOverlay::ReleasedButton() {
    if (!root_ || !clicked_) return -1;
    // Reading clears the slot, so a click is reported once. Of two clicks between polls, the later
    // one counts.
    int i = *clicked_;
    *clicked_ = -1;
    return i;
}

void StandInOverlay::Destroy() {
    if (root_) root_->scene().Destroy(root_.Get());
    root_.Reset();
    message_.Reset();
    clicked_.reset();
}

}  // namespace kegloop
