// The lifetime pin count: the total over the Normal level templates, the one-time seed from
// the levels already finished, and the count-up or count-down each time it is shown.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/levels/PinProgress.h"
#include "game/objects/Pin.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"

using namespace kegloop;

namespace {

// Level maps of 2, 3, 4 and 5 pins; a display that is woken by its first showing.
class PinProgressTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::OpenMainInMemory(); }
    void TearDown() override { engine::Prefs::CloseMain(); }

    void Build() {
        scene->CreateNode("Prefs")->AddComponent<PrefInfo1>();
        engine::Node* holder = scene->CreateNode("Normal");
        for (int pins : {2, 3, 4, 5}) {
            engine::Node* map = scene->CreateNode("Level", holder);
            engine::Node* temp = scene->CreateNode("Template", map);
            temp->SetActive(false);
            engine::Node* statics = scene->CreateNode("Static", temp);
            for (int i = 0; i < pins; ++i) scene->CreateNode("Pin", statics)->AddComponent<Pin>();
            scene->CreateNode("Stray pin", temp)->AddComponent<Pin>();  // not under Static: not counted
        }
        engine::Node* canvas = scene->CreateNode("Canvas");
        canvas->AddComponent<engine::Canvas>();
        display = scene->CreateNode("Progress", canvas);
        display->SetActive(false);
        progress = display->AddComponent<PinProgress>();
        progress->holder = holder;
        progress->progressBar = scene->CreateNode("Bar", display)->AddComponent<engine::Image>();
        progress->progressText = scene->CreateNode("Text", display)->AddComponent<engine::Label>();
        scene->RunFrames(1);
    }
    std::string Shown() const { return progress->progressText->text; }
    float Fill() const { return progress->progressBar->fillAmount; }
    void Show() {
        display->SetActive(false);
        display->SetActive(true);
    }

    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    engine::Node* display = nullptr;
    PinProgress* progress = nullptr;
};

}  // namespace

TEST_F(PinProgressTest, FirstWakeCountsEveryTemplateAndSeedsFromTheFinishedLevels) {
    struct Case {
        int finished;
        bool alreadySeeded;
        int knocked;  // stored before
        int expect;
    } cases[] = {
        {0, false, 0, 0},   // a fresh install
        {2, false, 0, 5},   // an update: levels 1 and 2 finished, 2 + 3 pins
        {9, false, 0, 14},  // more finished than the scene holds: all of them
        {2, true, 7, 7},    // seeded before: the stored count stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        engine::Prefs::CloseMain();
        engine::Prefs::OpenMainInMemory();
        scene = std::make_unique<engine::Scene>();
        PrefInfo::Set(PrefKey::LevelFinished(GameMode::Normal), c.finished);
        if (c.alreadySeeded) PrefInfo::Set(PrefKey::FirstTimeCheckKnockPin, true);
        PrefInfo::Set(PrefKey::KnockedPin, c.knocked);
        engine::Log::Capture log;
        Build();
        display->SetActive(true);
        EXPECT_EQ(progress->totalPin, 14);
        EXPECT_EQ(PrefInfo::Get(PrefKey::KnockedPin), c.expect);
        EXPECT_TRUE(PrefInfo::Get(PrefKey::FirstTimeCheckKnockPin));
        EXPECT_EQ(log.Contains("NEW -> "), !c.alreadySeeded);
        EXPECT_EQ(Shown(), std::to_string(c.expect) + "/14") << "the first showing is the final value";
    }
}

TEST_F(PinProgressTest, LaterShowingsCountDownBelowAThirdAndUpOtherwise) {
    struct Case {
        int knocked;
        const char* held;  // shown for the first 0.15 s
        bool fillsFromFull;
    } cases[] = {{3, "14/14", true}, {10, "10/14", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knocked);
        engine::Prefs::CloseMain();
        engine::Prefs::OpenMainInMemory();
        scene = std::make_unique<engine::Scene>();
        Build();
        display->SetActive(true);  // the first showing
        PrefInfo::Set(PrefKey::KnockedPin, c.knocked);
        Show();
        EXPECT_EQ(Shown(), c.held);
        scene->RunFrames(8);  // still held
        EXPECT_EQ(Shown(), c.held);
        scene->RunFrames(4);
        if (c.fillsFromFull) EXPECT_GT(Fill(), float(c.knocked) / 14);
        else EXPECT_LT(Fill(), float(c.knocked) / 14);
        scene->RunFrames(200);
        EXPECT_EQ(Shown(), std::to_string(c.knocked) + "/14");
        EXPECT_FLOAT_EQ(Fill(), float(c.knocked) / 14);
    }
}
