#include "services/StandInOverlay.h"

#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"

namespace kegloop {

namespace {

constexpr int kOrder = 5000;  // in front of the game and its panels

engine::MeshRenderer* Quad(engine::Node* n, engine::Vec2 half, engine::Color color, int order) {
    auto* mr = n->AddComponent<engine::MeshRenderer>();
    mr->polygon = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    mr->SetSharedMaterial(m);
    mr->sortingOrder = order;
    return mr;
}

engine::TextRenderer* Text(engine::Node* n, const std::string& text, float size, int order) {
    auto* t = n->AddComponent<engine::TextRenderer>();
    t->text = text;
    t->fontSize = size;
    t->sortingOrder = order;
    return t;
}

}  // namespace

bool StandInOverlay::Build(engine::Scene& scene, const std::string& title, const std::vector<Button>& buttons) {
    Destroy();
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::Vec2 half = cam->HalfExtents();
    engine::Vec3 camPos = cam->node().position();
    engine::Node* root = scene.CreateNode("Stand-in Overlay", &cam->node());
    root->SetLocalPosition({0, 0, 10});  // in front of the camera, centred on its view
    root_ = root;
    Quad(root, half, {0.05f, 0.05f, 0.08f, 0.96f}, kOrder);

    engine::Node* t = scene.CreateNode("Title", root);
    t->SetLocalPosition({0, half.y * 0.35f, 0});
    Text(t, title, 36, kOrder + 2);
    engine::Node* m = scene.CreateNode("Message", root);
    m->SetLocalPosition({0, half.y * 0.1f, 0});
    message_ = Text(m, "", 22, kOrder + 2);

    rects_.clear();
    for (const Button& b : buttons) {
        engine::Vec2 c{b.center.x * half.x, b.center.y * half.y};
        engine::Node* bn = scene.CreateNode(b.text, root);
        bn->SetLocalPosition({c.x, c.y, 0});
        Quad(bn, b.size * 0.5f, {0.25f, 0.27f, 0.35f, 1}, kOrder + 1);
        Text(bn, b.text, 28, kOrder + 2);
        engine::Vec2 world{camPos.x + c.x, camPos.y + c.y};
        rects_.push_back({world - b.size * 0.5f, world + b.size * 0.5f});
    }
    return true;
}

void StandInOverlay::SetMessage(const std::string& text) {
    if (message_) message_->text = text;
}

int StandInOverlay::ReleasedButton() const {
    if (!root_ || !engine::Input::PointerUp()) return -1;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return -1;
    engine::Vec2 p = engine::Input::PointerPosition();
    engine::Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 10});
    for (size_t i = 0; i < rects_.size(); ++i)
        if (w.x >= rects_[i].min.x && w.x <= rects_[i].max.x && w.y >= rects_[i].min.y && w.y <= rects_[i].max.y)
            return int(i);
    return -1;
}

void StandInOverlay::Destroy() {
    if (root_) root_->scene().Destroy(root_.Get());
    root_.Reset();
    message_.Reset();
    rects_.clear();
}

}  // namespace kegloop
