/*
 * Builds a small scene in code and animates it with two components. BuildDemoScene creates the
 * nodes and gives the rope's LineRenderer to the swing on the ball. On each Update the swing works
 * out the ball's place from the clock and rewrites both ends of the rope, so the two can't drift
 * apart. The pointer marker is placed in LateUpdate from the current input. Neither component
 * carries motion over from the frame before.
 */
#include "support/DemoScene.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace bench {

using namespace engine;

namespace {

// A ball swinging on a rope from a fixed hook; the rope follows the ball.
class DemoSwing : public Component {
    ENGINE_COMPONENT(DemoSwing)
public:
    // The Hook sprite in BuildDemoScene stands at this same point; move both together.
    Vec2 hook{0, 2.3f};
    float length = 2.6f;
    float amplitude = 40.0f;  // degrees
    Ref<LineRenderer> rope;
    void Update() override {
        // Taken from absolute time, so the frame rate doesn't alter the swing. The 0.9 offset
        // starts it at about 31 of its 40 degrees, and a full swing takes 2 * pi / 1.7, about 3.7
        // seconds.
        float angle = amplitude * std::sin(Time::time() * 1.7f + 0.9f) * kDeg2Rad;
        // Angle 0 points straight down, which puts the ball at y = 2.3 - 2.6 = -0.3. Positive
        // angles move it to the right.
        Vec2 p = hook + Vec2{std::sin(angle), -std::cos(angle)} * length;
        node().SetPosition({p.x, p.y, 0});
        node().SetRotation(angle * kRad2Deg);  // the holes face the rope
        // With no rope set, the ball still swings and only the line is skipped.
        if (LineRenderer* line = rope.Get()) {
            line->SetPositionCount(2);
            line->SetPosition(0, {hook.x, hook.y, 0});
            line->SetPosition(1, {p.x, p.y, 0});
        }
    }
};

// A marker that follows the primary pointer while it is held.
class DemoPointer : public Component {
    ENGINE_COMPONENT(DemoPointer)
public:
    void LateUpdate() override {
        SpriteRenderer* s = GetComponent<SpriteRenderer>();
        Camera* cam = Camera::main();
        if (!s || !cam) return;
        // Hidden through alpha alone, so the marker keeps its position up to date while the
        // pointer is up.
        s->color.a = Input::PointerHeld() ? 1.0f : 0.0f;
        Vec2 p = Input::PointerPosition();
        // The 10 is the distance from the camera at z = -10 to the sprites at z = 0.
        Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 10});
        node().SetPosition(w);
    }
};

// Returns the renderer so that callers can go on to set colour, size or scale. A higher order
// draws in front.
SpriteRenderer* AddSprite(Scene& scene, const char* name, const char* art, Vec3 pos, int order, Node* parent = nullptr) {
    Node* n = scene.CreateNode(name, parent);
    n->SetLocalPosition(pos);
    auto* s = n->AddComponent<SpriteRenderer>();
    s->sprite.SetPath(art);
    s->sortingOrder = order;
    return s;
}

}  // namespace

void BuildDemoScene(Scene& scene) {
    Node* camNode = scene.CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetLocalPosition({0, 0, -10});
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::Hex(0x16213e);

    // Sky sized to the 9:16 view (and a little more, for wider windows).
    AddSprite(scene, "Sky", "art/engine/sky.svg", {0, 0, 5}, -100);

    Node* ground = scene.CreateNode("Ground");
    auto* mesh = ground->AddComponent<MeshRenderer>();
    // A flat bottom edge, then the uneven top from right to left, counter-clockwise. The dip at x
    // = 0 makes the outline concave.
    mesh->polygon = {{-6, -5.2f}, {6, -5.2f}, {6, -3.2f}, {3, -2.9f}, {0, -3.1f}, {-3, -2.8f}, {-6, -3.3f}};
    mesh->material().color = Color::Hex(0x2a9d8f);
    mesh->sortingOrder = -10;

    Node* ropeNode = scene.CreateNode("Rope");
    auto* rope = ropeNode->AddComponent<LineRenderer>();
    rope->SetWidth(0.07f);
    rope->startColor = Color::Hex(0xe9c46a);
    rope->endColor = Color::Hex(0xc9953a);
    rope->roundCaps = true;

    SpriteRenderer* hook = AddSprite(scene, "Hook", "art/engine/dot.svg", {0, 2.3f, 0}, 5);
    hook->color = Color::Hex(0xe9c46a);

    // This position lasts only until the first Update, when DemoSwing takes over.
    SpriteRenderer* ball = AddSprite(scene, "Ball", "art/engine/ball.svg", {0, 0.2f, 0}, 10);
    ball->node().SetLocalScale({1.1f, 1.1f, 1});
    auto* swing = ball->node().AddComponent<DemoSwing>();
    swing->rope = rope;

    // A rack of pins on a block.
    for (int i = 0; i < 3; ++i)
        AddSprite(scene, "Block", "art/engine/block.svg", {-0.8f + 0.8f * float(i), -2.6f, 0}, 0)->size = {0.8f, 0.8f};
    // Pins stand at x = -1.05, -0.35, 0.35 and 1.05, over three touching blocks that span -1.2 to
    // 1.2. Order 1 draws them in front of the blocks.
    for (int i = 0; i < 4; ++i) AddSprite(scene, "Pin", "art/engine/pin.svg", {-1.05f + 0.7f * float(i), -2.2f, 0}, 1);

    Node* title = scene.CreateNode("Title");
    title->SetLocalPosition({0, 3.9f, 0});
    auto* text = title->AddComponent<TextRenderer>();
    text->text = "<color=#ffd166>Kegloop</color>\n<size=24>swipe to cut the rope</size>\n"
                 "<size=22><color=#a8dadc>\xE4\xBF\x9D\xE9\xBE\x84\xE7\x90\x83 \xC2\xB7 \xE3\x83\x9C\xE3\x82\xA6\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xB0 \xC2\xB7 \xEB\xB3\xBC\xEB\xA7\x81</color></size>";
    // Applies to the first line only, as the other two set their own sizes with tags.
    text->fontSize = 48;
    text->sortingOrder = 20;

    SpriteRenderer* marker = AddSprite(scene, "Pointer", "art/engine/dot.svg", {0, 0, 0}, 30);
    // Starts invisible, so no dot shows at the centre before DemoPointer first runs.
    marker->color.a = 0;
    marker->node().AddComponent<DemoPointer>();
}

}  // namespace bench
