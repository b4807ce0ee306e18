// The panel and button framework: popups close in two steps (the "Close" flag, then the
// closing clip's ClosePanel), a popup opened again mid-close stays open, a popup without
// an animator does not close by itself, and a press-animated button whose node goes off in
// mid-press comes back idle and acts once per later press.
#include <gtest/gtest.h>

#include "app/framework/ButtonAbstract.h"
#include "app/framework/ButtonManager.h"
#include "app/framework/PanelInterface.h"
#include "app/framework/PressAnimatedButton.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace kegloop;

namespace {

class RecordingPopup : public PanelInterface {
    ENGINE_COMPONENT(RecordingPopup)
public:
    int closed = 0;
    void ClosePanel() override {
        ++closed;
        node().SetActive(false);
    }
};

class CountingButton : public PressAnimatedButton {
    ENGINE_COMPONENT(CountingButton)
public:
    int acts = 0;

protected:
    void Act() override { ++acts; }
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Input::Reset(); }

    RecordingPopup* MakePopup(bool animated) {
        engine::Node* n = scene.CreateNode("Popup", canvas);
        n->SetActive(false);
        n->AddComponent<engine::RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {300, 300});
        if (animated) n->AddComponent<engine::Animator>()->controller.SetPath("anim/engine/popup.json");
        return n->AddComponent<RecordingPopup>();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            scene.Frame(1.0 / 60);
        }
    }
    void Pointer(engine::InputEvent::Type type) {
        engine::Input::BeginFrame();
        engine::Input::Apply({type, {270, 480}});
        scene.Frame(1.0 / 60);
    }

    engine::Scene scene;
    engine::Node* canvas = nullptr;
};

}  // namespace

TEST_F(Fixture, PopupClosesAtTheEndOfItsClosingClipNotOnDeactive) {
    RecordingPopup* p = MakePopup(true);
    p->SetUp();
    Run(30);
    p->Deactive();
    EXPECT_TRUE(p->IsClosing());
    Run(2);
    EXPECT_EQ(p->closed, 0) << "the closing clip plays first";
    EXPECT_TRUE(p->node().activeSelf());
    Run(20);
    EXPECT_EQ(p->closed, 1);
    EXPECT_FALSE(p->node().activeSelf());
}

TEST_F(Fixture, PopupOpenedAgainWhileClosingClearsCloseAndStaysOpen) {
    RecordingPopup* p = MakePopup(true);
    p->SetUp();
    Run(30);
    p->Deactive();
    Run(3);
    p->Active();  // reopened mid-close: the node is still on, its animator keeps running
    EXPECT_FALSE(p->IsClosing());
    Run(40);
    EXPECT_EQ(p->closed, 0);
    EXPECT_TRUE(p->node().activeSelf());
    EXPECT_FALSE(p->GetComponent<engine::Animator>()->GetBool("Close"));
}

TEST_F(Fixture, PopupWithoutAnAnimatorStaysOpenOnDeactive) {
    RecordingPopup* p = MakePopup(false);
    p->SetUp();
    Run(2);
    p->Deactive();
    Run(40);
    EXPECT_TRUE(p->node().activeSelf());
    EXPECT_EQ(p->closed, 0);
}

TEST_F(Fixture, ButtonWhoseNodeGoesOffMidPressComesBackIdle) {
    // With an animator that keeps its state while off, the cut-off press would otherwise
    // finish on its own when the button is shown again.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "animator keeps its state" : "animator resets");
        engine::Node* n = scene.CreateNode("Button", canvas);
        n->AddComponent<engine::RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {300, 300});
        n->AddComponent<engine::Image>();
        auto* anim = n->AddComponent<engine::Animator>();
        anim->controller.SetPath("anim/ui/button_press.json");
        anim->keepStateOnDisable = keep;
        auto* b = n->AddComponent<CountingButton>();
        Run(2);
        Pointer(engine::InputEvent::Type::PointerDown);
        Pointer(engine::InputEvent::Type::PointerUp);
        n->SetActive(false);  // a panel closing under the finger
        Run(30);
        n->SetActive(true);
        Run(30);
        EXPECT_EQ(b->acts, 0) << "the cut-off press never acts";
        Pointer(engine::InputEvent::Type::PointerDown);
        Pointer(engine::InputEvent::Type::PointerUp);
        Run(30);
        EXPECT_EQ(b->acts, 1) << "the next press acts once";
        scene.DestroyImmediate(n);
    }
}

namespace {

class TestList : public ButtonManager {
    ENGINE_COMPONENT(TestList)
public:
    ButtonAbstract* selected = nullptr;
    void Clean() override {}
    void Init() override {}
    void SetUp(const Data&) override {}
    void Refresh() override {}
    void OnSelected(ButtonAbstract& b) override { selected = &b; }
};

class TestItem : public ButtonAbstract {
    ENGINE_COMPONENT(TestItem)
public:
    void Init(ButtonManager& m) override { manager = &m; }
    void SetUp(const Data&) override {}
    void Refresh() override {}
    void Clean() override {}
};

}  // namespace

TEST_F(Fixture, ListButtonReportsItsSelectionToItsManager) {
    auto* list = scene.CreateNode("List")->AddComponent<TestList>();
    auto* item = scene.CreateNode("Chapter 3")->AddComponent<TestItem>();
    engine::Log::Capture log;
    item->OnSelected();  // no manager yet: logged, nothing else
    item->Init(*list);
    item->OnSelected();
    EXPECT_EQ(list->selected, item);
    EXPECT_EQ(log.Count("Chapter 3 True"), 1);
    EXPECT_EQ(log.Count("Chapter 3 False"), 1);
}
