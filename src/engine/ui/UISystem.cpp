#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

bool Passive(const Component& c) {
    if (dynamic_cast<const Graphic*>(&c)) return true;
    static const char* const kShowOnly[] = {"RectTransform", "CanvasGroup", "GridLayout", "Animator", "AudioSource",
                                            "ParticleSystem"};
    for (const char* name : kShowOnly)
        if (std::strcmp(c.TypeName(), name) == 0) return true;
    return false;
}

bool PassiveNode(const Node& n) {
    for (auto& c : n.components())
        if (!Passive(*c)) return false;
    return true;
}

}  // namespace

void UISystem::Add(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::Remove(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

Graphic* UISystem::RaycastTop(Vec2 pixel) {
    // The same stable sort the renderer gives its screen passes, so canvases of equal order
    // stack here as they are drawn (also after an order changed and changed back); the
    // last one drawn is the first asked.
    // (An insertion sort: stable like std::stable_sort, but without its heap buffer.)
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    for (size_t i = canvases_.size(); i-- > 0;) {
        Canvas* c = canvases_[i];
        if (!c->IsActiveAndEnabled()) continue;
        if (Graphic* g = c->Raycast(pixel)) return g;
    }
    return nullptr;
}

Node* UISystem::TargetFor(Graphic* graphic) {
    if (!graphic) return nullptr;
    for (Node* n = &graphic->node(); n; n = n->parent()) {
        if (!PassiveNode(*n)) return n;
        if (n->GetComponent<Canvas>()) break;
    }
    return &graphic->node();
}

void UISystem::Deliver(Node* n, int kind, const PointerEvent& e) {
    Ref<Node> keep(n);
    for (size_t i = 0; keep && i < n->components().size(); ++i) {
        Component* c = n->components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (kind == 0) c->OnPointerDown(e);
        else if (kind == 1) c->OnPointerUp(e);
        else c->OnPointerClick(e);
    }
}

void UISystem::Route() {
    uint64_t frame = scene_.time().frameCount;
    if (routedFrame_ == frame) return;
    routedFrame_ = frame;
    // In the order they came, each at its own position: a quick tap or a release and a new
    // press within one frame reach the nodes they were made on.
    for (const InputEvent& ev : Input::PointerEvents()) {
        PointerEvent e{ev.position};
        if (ev.type == InputEvent::Type::PointerDown) {
            Graphic* hit = RaycastTop(e.screenPosition);
            overUI_ = hit != nullptr;
            Node* target = TargetFor(hit);
            pressed_ = target;
            if (target) Deliver(target, 0, e);
        } else if (ev.type == InputEvent::Type::PointerUp) {
            Node* was = pressed_.Get();
            pressed_ = nullptr;
            if (was) {
                Deliver(was, 1, e);
                if (Node* now = TargetFor(RaycastTop(e.screenPosition)); now == was) Deliver(was, 2, e);
            }
        }
    }
}

}  // namespace engine
