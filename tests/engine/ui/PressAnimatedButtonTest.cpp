// The press-animated button end to end: a pointer down on the button's image sets the
// animator's "Active"; the press clip raises Sfx and, at its end, DoActive, which runs
// the action once and clears "Active". A second tap during the press does not run it twice,
// and a press works while the game clock is stopped.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class PressButton : public Component {
    ENGINE_COMPONENT(PressButton)
public:
    Ref<Animator> anim;
    int sounds = 0, actions = 0;
    void Start() override { anim = GetComponent<Animator>(); }
    void OnPointerDown(const PointerEvent&) override { anim->SetBool("Active", true); }
    void Sfx() { ++sounds; }
    void DoActive() {
        ++actions;
        anim->SetBool("Active", false);
    }
    const MethodTable* Methods() const override {
        static const MethodTable t =
            MethodTable(Component::Methods()).Add("Sfx", &PressButton::Sfx).Add("DoActive", &PressButton::DoActive);
        return &t;
    }
};

void Tap(Scene& scene, Vec2 at) {
    Input::BeginFrame();
    Input::Apply({InputEvent::Type::PointerDown, at});
    scene.Frame(1.0 / 60);
    Input::BeginFrame();
    Input::Apply({InputEvent::Type::PointerUp, at});
    scene.Frame(1.0 / 60);
}

}  // namespace

TEST(PressAnimatedButtonTest, ActionRunsOnceAtTheEndOfThePressClip) {
    Input::Reset();
    Input::SetScreenSize({540, 960});
    Scene scene;
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node* home = scene.CreateNode("Home", canvas);
    home->SetActive(false);
    home->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {300, 300});
    home->AddComponent<Image>();
    home->AddComponent<Animator>()->controller.SetPath("anim/engine/button_press.json");
    auto* button = home->AddComponent<PressButton>();
    home->SetActive(true);
    scene.RunFrames(2);

    Tap(scene, {270, 480});
    EXPECT_LT(home->localScale().x, 1.0f) << "pressed in";
    EXPECT_EQ(button->actions, 0) << "not on release: after the press clip";
    Tap(scene, {270, 480});  // a second tap during the press
    scene.RunFrames(20);
    EXPECT_EQ(button->actions, 1);
    EXPECT_EQ(button->sounds, 1);
    EXPECT_FLOAT_EQ(home->localScale().x, 1.0f);

    Tap(scene, {270, 480});
    scene.RunFrames(20);
    EXPECT_EQ(button->actions, 2);

    // The pause panel's buttons press and act while the game clock is stopped.
    Time::SetTimeScale(0);
    Tap(scene, {270, 480});
    scene.RunFrames(20);
    Time::SetTimeScale(1);
    EXPECT_EQ(button->actions, 3);
    Input::Reset();
}
