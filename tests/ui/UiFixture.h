// The real main scene, headless, with the save in memory: the HUD and the result panels
// as the game loads them, pressed through the pointer like a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/Controller.h"
#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"
#include "persistence/PrefInfo1.h"
#include "services/DesktopAdSource.h"
#include "ui/GameOverPanel.h"
#include "ui/WinGamePanel.h"

namespace kegloop::test {

// Starts the game at normal level 1 in a test-owned scene and lets tests play it by hand-fed
// frames. Input goes in through Input::Apply, and Scene::Frame then moves the game on by 1/60 s,
// so timing depends on the number of frames and not on the machine. Win and Lose take a level to
// its result panel, and Press works the buttons there. Input, preferences and the Instance
// pointers are shared by the whole process, so SetUp and TearDown must run as a pair around each
// test.
class UiFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types are registered before StartGame loads a scene made of them. The
        // registry is global and SetUp runs for each test, so both calls are repeated within one
        // process.
        auto& r = engine::ComponentRegistry::Global();
        engine::RegisterEngineComponents(r);
        RegisterGameComponents(r);
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        ASSERT_TRUE(StartGame(scene, {.level = "normal:1", .headless = true, .memoryPrefs = true}));
        // Borrowed pointers: the scene owns what they point to, so they are good only while it
        // lives.
        gc = GameController::Instance;
        hud = GameUI::Instance;
        win = Controller::Instance->winGamePanel.Get();
        over = Controller::Instance->gameOverPanel.Get();
        ASSERT_TRUE(gc && hud && win && over);
        Run(20);  // past the start-of-level freeze
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Prefs::CloseMain();
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            scene.Frame(1.0 / 60);
        }
    }
    // Rounds to the nearest frame, so a product that lands just under a whole number loses none:
    // 0.4 s is 24 frames, 1.05 s is 63.
    void RunSeconds(float s) { Run(int(s * 60 + 0.5f)); }

    /// The node with `name` under `root` (depth first, inactive ones too), or null.
    static engine::Node* Find(engine::Node& root, const std::string& name) {
        // The root itself can match. Where a name occurs twice, the first in child order wins.
        if (root.name() == name) return &root;
        for (auto& c : root.children())
            if (engine::Node* n = Find(*c, name)) return n;
        return nullptr;
    }
    // Walks a path one name at a time, starting below the component's own node. For "Card/Resume"
    // it takes "Card" (slash at 4), moves start to 5, takes "Resume", finds no further slash and
    // stops. A step that finds nothing ends the walk with null, which Press reports as a failure.
    engine::Node* Find(engine::Component* under, const std::string& path) {
        engine::Node* n = &under->node();
        size_t start = 0;
        while (n && start <= path.size()) {
            size_t slash = path.find('/', start);
            n = n->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return n;
    }
    static std::string Text(engine::Node* n) {
        auto* l = n ? n->GetComponent<engine::Label>() : nullptr;
        // Text instead of a null access, so a missing label shows up as a readable mismatch.
        return l ? l->text : "<no label>";
    }

    /// Puts the finger down on `button` (and, with `release`, lifts it the next frame).
    void Press(engine::Node* button, bool release = true) {
        // A failed ASSERT leaves only this function. The calling test goes on, without the press.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name() << " is hidden";
        auto* rt = button->GetComponent<engine::RectTransform>();
        // Brings the position up to date before it is read, since a panel that was just shown or
        // moved may not have been laid out yet.
        rt->UpdateLayout();
        engine::Vec2 at = rt->ScreenPosition();
        engine::Input::BeginFrame();
        engine::Input::Apply({engine::InputEvent::Type::PointerDown, at});
        scene.Frame(1.0 / 60);
        if (!release) return;
        engine::Input::BeginFrame();
        engine::Input::Apply({engine::InputEvent::Type::PointerUp, at});
        scene.Frame(1.0 / 60);
    }

    LevelMap* Map() const { return gc->levelMap.Get(); }
    void Win(int stars) {
        // The map's own star total is set to match the count passed on, so the two sources agree.
        Map()->totalEarnedStar = stars;
        gc->OnFinished(Map(), stars, false);
        RunSeconds(2.2f);  // the win timeline
    }
    void Lose() {
        gc->GameOver();
        RunSeconds(1.6f);  // the game-over timeline
    }
    // Changes the live ad sources, inactive ones included, so a test can switch outcome halfway,
    // from a refused video to a finished one.
    void SetAdOutcome(const std::string& outcome) {
        std::vector<DesktopAdSource*> sources;
        for (auto& top : scene.root().children()) top->GetComponentsInChildren(sources, true);
        for (DesktopAdSource* s : sources) s->outcome = outcome;
    }

    engine::Scene scene;
    GameController* gc = nullptr;
    GameUI* hud = nullptr;
    WinGamePanel* win = nullptr;
    GameOverPanel* over = nullptr;
};

}  // namespace kegloop::test
