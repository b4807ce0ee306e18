// The service hub with its desktop stand-ins: every rewarded request answers exactly once,
// interstitials are counted and held back by their timer, purchases grant what they sell,
// analytics land in the log and in analytics.jsonl.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "services/DesktopAdSource.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"
#include "services/TimerHelper.h"
#include "services/Vibration.h"

using namespace kegloop;
using engine::Log;
using engine::LogLevel;

namespace {

// Each test gets a scene with one node carrying the hub, over a preference store opened in memory.
// A test picks the outcome of an ad or purchase beforehand, through fields on the ad source or the
// hub, then makes a request and steps the scene by hand. Answers come back through callbacks
// during later frames, so the checks run in pairs: no call right after the request, exactly one
// after enough frames. Effects are read from preference keys, captured log lines and a file. A
// derived fixture adds a camera and pointer presses for the tests that click the overlay.
class ServiceHub : public ::testing::Test {
protected:
    void SetUp() override {
        // The store must be open before the hub exists, so that whatever the hub reads or writes
        // finds it. TearDown closes it again, which keeps counts and purchases of one test out of
        // the next.
        engine::Prefs::OpenMainInMemory();
        node = scene.CreateNode("Services");
        hub = node->AddComponent<MasterControl>();
        // The test adds no ad source itself: adding the hub has to put one on the same node, or
        // the next line dereferences null.
        ads = node->GetComponent<DesktopAdSource>();
        ads->headless = true;
    }
    void TearDown() override { engine::Prefs::CloseMain(); }
    engine::Prefs& prefs() { return engine::Prefs::Main(); }

    // The scene owns the node and its components; the pointers below only refer into it. As a
    // member it is destroyed after TearDown, so its components go when the store is already
    // closed.
    engine::Scene scene;
    engine::Node* node = nullptr;
    MasterControl* hub = nullptr;
    DesktopAdSource* ads = nullptr;
};

// The record of what a rewarded callback was told. offline starts as true so that a check for
// false passes only if the callback really ran.
struct Answers {
    int calls = 0;
    bool success = false;
    bool offline = true;
    // The callback captures this, so the record must stay in place, neither moved nor destroyed,
    // until the request has answered.
    MasterAdsController::RewardCallback Callback() {
        return [this](bool s, bool o) { ++calls; success = s; offline = o; };
    }
};

}  // namespace

TEST_F(ServiceHub, RewardedRequestAnswersOnceForEveryOutcome) {
    struct Case {
        const char* outcome;
        bool success;
    } cases[] = {{"finished", true}, {"skipped", false}, {"failed", false}, {"nofill", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        ads->outcome = c.outcome;
        Answers a;
        hub->ShowRewardedAd(a.Callback());
        EXPECT_EQ(a.calls, 0) << "the answer must come on a later frame";
        // Ten frames are more than an answer needs; checking for exactly one call after them also
        // catches a second answer.
        scene.RunFrames(10);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(a.success, c.success);
        EXPECT_FALSE(a.offline);
        // A request still marked pending here would turn the next case's request into a second
        // one, which gets no reward.
        EXPECT_FALSE(hub->adsController->IsRewardPending());
    }
}

TEST_F(ServiceHub, RewardedVideoOnScreenCountsDownAndCanBeClosedEarly) {
    ads->headless = false;
    // A frame is 1/60 s, so the countdown takes 60 frames: the first 30 end inside it, and the 40
    // after them pass its end at 70.
    ads->countdownSeconds = 1;
    ads->outcome = "finished";

    Answers watched;
    hub->ShowRewardedAd(watched.Callback());
    scene.RunFrames(30);  // half the countdown
    EXPECT_EQ(watched.calls, 0);
    EXPECT_TRUE(ads->IsShowing());
    scene.RunFrames(40);
    EXPECT_EQ(watched.calls, 1);
    EXPECT_TRUE(watched.success);

    Answers closed;
    hub->ShowRewardedAd(closed.Callback());
    scene.RunFrames(10);
    ads->Close();  // the close button before the countdown ends: a skip
    scene.RunFrames(5);
    EXPECT_EQ(closed.calls, 1);
    EXPECT_FALSE(closed.success);
    // Two seconds go well past the one-second countdown that Close cut short. A countdown still
    // running would answer a second time here.
    scene.RunFrames(120);
    EXPECT_EQ(closed.calls, 1);
}

TEST_F(ServiceHub, SecondRewardedRequestWhileOneIsOpenGetsNoReward) {
    ads->headless = false;
    // Half a second is 30 frames, so the single frame run first lies inside the first video and
    // the 60 after it pass its end.
    ads->countdownSeconds = 0.5f;
    Answers first, second;
    hub->ShowRewardedAd(first.Callback());
    hub->ShowRewardedAd(second.Callback());
    EXPECT_EQ(second.calls, 0);
    // The refusal also waits for the next frame, as other answers do, and it must leave the open
    // request unanswered and still able to pay.
    scene.RunFrames(1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.success);
    EXPECT_EQ(first.calls, 0);
    scene.RunFrames(60);
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.success);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(ServiceHub, RewardedRequestAnswersWhenTheSourceCannotPlay) {
    // A source whose node is off cannot run its video: the request must still end.
    engine::Node* off = scene.CreateNode("Off Source");
    auto* source = off->AddComponent<DesktopAdSource>();
    source->headless = true;
    off->SetActive(false);
    // From here requests go to this source, so the settings on the fixture's own source no longer
    // matter.
    hub->adsController->SetSource(source);
    Log::Capture log;
    Answers a;
    hub->ShowRewardedAd(a.Callback());
    scene.RunFrames(3);
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.success);
    EXPECT_FALSE(hub->adsController->IsRewardPending());
}

TEST_F(ServiceHub, InterstitialsAreCountedAndHeldBackByTheTimer) {
    EXPECT_TRUE(hub->ShowInterstitialAd());
    scene.RunFrames(2);
    EXPECT_EQ(prefs().GetInt("InterShowCount", 0), 1);

    // The timer is in seconds: a request at once is held back, and after 61 frames, just over one
    // second, it is let through.
    hub->adsController->SetInterstitialTimer(1);
    EXPECT_FALSE(hub->ShowInterstitialAd());
    scene.RunFrames(61);
    EXPECT_TRUE(hub->ShowInterstitialAd());
    scene.RunFrames(2);

    // When no ad can be shown the refusal is known at once, from the return value, not from a
    // later callback.
    for (const char* outcome : {"nofill", "failed"}) {
        ads->outcome = outcome;
        EXPECT_FALSE(hub->ShowInterstitialAd()) << outcome;
        scene.RunFrames(2);
    }
    // Five requests were made, but only the two that were shown count; the one held back and the
    // two without an ad add nothing.
    EXPECT_EQ(prefs().GetInt("InterShowCount", 0), 2);
}

TEST_F(ServiceHub, PurchasesGrantWhatTheySell) {
    int pack = 0;
    // The rows share one store and run in order, so the expected values build up. The coin pack
    // sets UserIAP to 1 and pack to 3, and both stay through the later rows; removing ads then
    // sets NoAds to 1 and Ads to 0, and the refused last row changes nothing.
    struct Case {
        const char* product;
        const char* answer;
        bool ok;
        int userIAP, noAds, ads, pack;
        bool shop = true;
    } cases[] = {
        {"kegloop_coin_pack2", "confirm", false, 0, 0, 1, 0, false},  // nothing to credit it: refused
        {"kegloop_remove_ads", "cancel", false, 0, 0, 1, 0},
        {"kegloop_coin_pack3", "fail", false, 0, 0, 1, 0},
        {"kegloop_coin_pack3", "confirm", true, 1, 0, 1, 3},
        {"kegloop_remove_ads", "confirm", true, 1, 1, 0, 3},
        {"kegloop_coin_pack9", "confirm", false, 1, 1, 0, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + c.answer);
        hub->storeAnswer = c.answer;
        // The callback is what credits coins. Without it a confirmed coin pack must be refused, or
        // the player would pay for nothing.
        if (c.shop) hub->onCoinPackPurchased = [&](int k) { pack = k; };
        else hub->onCoinPackPurchased = nullptr;
        int calls = 0;
        bool ok = false;
        hub->BuyProduct(c.product, [&](bool r) { ++calls; ok = r; });
        EXPECT_EQ(calls, 0);
        scene.RunFrames(2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(prefs().GetInt("UserIAP", 0), c.userIAP);
        EXPECT_EQ(prefs().GetInt("NoAds", 0), c.noAds);
        // The default here is 1, not 0: a store without the key means that ads are on.
        EXPECT_EQ(prefs().GetInt("Ads", 1), c.ads);
        EXPECT_EQ(pack, c.pack);
    }
}

TEST_F(ServiceHub, ConnectivityProbeAnswersOnce) {
    httplib::Server server;
    server.Get("/generate_204", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.set_keep_alive_max_count(1);  // the client's kept connection must not hold up stop()
    // The system picks a free port, so parallel runs do not collide. Listening blocks, hence the
    // thread, and the loop below waits until the server takes requests.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // One address that answers, one where the connection is expected to fail, and one with a
    // scheme an HTTP client does not speak. Each must end in an answer.
    struct Case {
        std::string url;
        bool connected;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(port) + "/generate_204", true},
        {"http://127.0.0.1:1/", false},
        {"ftp://example.org/", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        hub->connectivityUrl = c.url;
        // Both flags start as the opposite of the expected result, so a probe that leaves either
        // one alone fails the test.
        hub->isConnected = !c.connected;
        int calls = 0;
        bool connected = !c.connected;
        hub->CheckInternet([&](bool on) { ++calls; connected = on; }, true);
        EXPECT_EQ(calls, 0);
        // The probe takes real time while its answer arrives on a frame, so the loop does both:
        // one frame and one millisecond of sleep, up to 1000 times, leaving early once answered.
        for (int i = 0; i < 1000 && calls == 0; ++i) {
            scene.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        scene.RunFrames(5);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(connected, c.connected);
        EXPECT_EQ(hub->isConnected, c.connected);
    }
    // Stopping makes the blocked listen call return; only then can the join finish. A thread still
    // joinable when destroyed would end the program.
    server.stop();
    serving.join();
}

TEST_F(ServiceHub, AnalyticsGoToTheLogAndToJsonLines) {
    // The process id keeps test processes running side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("kegloop-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    FireBaseManager::SetDataDir(dir.string());
    // The promote event is given no level, so it has to take this one from the store: 41 is
    // expected in the third line.
    prefs().SetInt("CurrentLevel", 41);
    Log::Capture log;
    FireBaseManager::LogEvent("premium_show");
    FireBaseManager::LogEventAdCount("AD_INTER", 7);
    FireBaseManager::LogEventPromote("ad_qx_Win_x_show");
    FireBaseManager::LogLevel(12, GameMode::Time);
    FireBaseManager::SetDataDir("");
    EXPECT_EQ(log.Count("Analytics: "), 4);

    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // The parser throws on a malformed line, so this loop also proves that each line is a complete
    // JSON value.
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    // The folder goes before the checks, because a failing ASSERT leaves the test at once and
    // would leave it behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "premium_show");
    EXPECT_EQ(lines[1]["params"]["ad_count"], 7);
    EXPECT_EQ(lines[2]["params"]["Level"], 41);
    EXPECT_EQ(lines[3]["event"], "level_start");
    EXPECT_EQ(lines[3]["params"]["level"], 12);
    EXPECT_EQ(lines[3]["params"]["mode"], "Time");
}

TEST(FireBaseManager, GetLevelPadsToThreeDigits) {
    struct Case {
        int level;
        const char* text;
    } cases[] = {{1, "001"}, {9, "009"}, {10, "010"}, {99, "099"}, {100, "100"}, {200, "200"}};
    for (auto& c : cases) EXPECT_EQ(FireBaseManager::GetLevel(c.level), c.text);
}

TEST_F(ServiceHub, VibrationFollowsItsSwitch) {
    struct Case {
        const char* what;
        int stored;  // -1: never stored (first, while the store is empty)
        bool vibrates;
    } cases[] = {{"never set", -1, true}, {"off", 0, false}, {"on", 1, true}, {"any other value", 2, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored >= 0) prefs().SetInt("Vibration", c.stored);
        // A new capture for each row, so the line logged by an earlier row is not counted again.
        Log::Capture log;
        Vibration::Vibrate(40);
        EXPECT_EQ(log.Count("Vibration: 40 ms"), c.vibrates ? 1 : 0);
    }
}

TEST_F(ServiceHub, TimerHelperRunsOnRealTimeWhileTheGameClockIsFrozen) {
    scene.time().timeScale = 0;
    TimerHelper t = TimerHelper::Create();
    scene.RunFrames(30);
    // 30 frames of 1/60 s are 500 ms, although a time scale of 0 lets no game time pass.
    EXPECT_EQ(t.GetMillisecs(), 500);
}

namespace {

// Presses and releases the primary pointer at a world point, over two frames.
void TapWorld(engine::Scene& scene, engine::Vec2 world) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    // Each event is applied between BeginFrame and Frame, so press and release fall in separate
    // frames. The last BeginFrame keeps the release from being seen again by the frames that
    // follow.
    engine::Input::BeginFrame();
    engine::Input::Apply({engine::InputEvent::Type::PointerDown, {s.x, s.y}});
    scene.Frame(1.0 / 60);
    engine::Input::BeginFrame();
    engine::Input::Apply({engine::InputEvent::Type::PointerUp, {s.x, s.y}});
    scene.Frame(1.0 / 60);
    engine::Input::BeginFrame();
}

// A view of half extents (hx, hy): the overlay's point (vx, vy) in view units.
engine::Vec2 ViewPoint(float vx, float vy) {
    engine::Vec2 h = engine::Camera::main()->HalfExtents();
    engine::Vec3 c = engine::Camera::main()->node().position();
    // (0, 0) is the centre of the view and (1, 1) its top right corner. With half extents of 5 by
    // 10, the point (0.75, 0.85) lies 3.75 right of the camera and 8.5 above it.
    return {c.x + vx * h.x, c.y + vy * h.y};
}

}  // namespace

// Adds what a press needs: a main camera to convert points, clean input state and a visible
// overlay.
class ServiceHubOnScreen : public ServiceHub {
protected:
    void SetUp() override {
        ServiceHub::SetUp();
        // Input is static and outlives a test, so a pointer left down by an earlier one must be
        // dropped.
        engine::Input::Reset();
        engine::Node* cam = scene.CreateNode("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();
        ads->headless = false;
        // Five seconds are 300 frames, far more than these tests run, so an ad here ends only by
        // its close button.
        ads->countdownSeconds = 5;
    }
    bool OverlayShown() { return scene.root().FindChild("Stand-in Overlay") != nullptr; }
    /// A game screen under the overlay: one button over the whole screen, counting presses.
    int* GameButtonBelow() {
        engine::Node* ui = scene.CreateNode("Game UI");
        ui->AddComponent<engine::Canvas>()->sortingOrder = 100;
        engine::Node* b = scene.CreateNode("Everywhere", ui);
        auto* rt = b->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the button over the whole canvas,
        // so a press that gets past the overlay is counted wherever it lands.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>()->onClick.push_back([this] { ++gamePresses; });
        return &gamePresses;
    }
    int gamePresses = 0;
};

TEST_F(ServiceHubOnScreen, AdOverlayCountsDownAndItsCloseButtonSkips) {
    int* below = GameButtonBelow();
    // The same point later hits the close button. Pressing it now shows that the game's button
    // does lie there, which gives the last check its meaning.
    TapWorld(scene, ViewPoint(0.75f, 0.85f));
    ASSERT_EQ(*below, 1);  // the game's button takes presses while no ad is up

    Answers a;
    hub->ShowRewardedAd(a.Callback());
    scene.RunFrames(2);
    EXPECT_TRUE(OverlayShown());
    TapWorld(scene, ViewPoint(0, 0));  // not the close button
    EXPECT_EQ(a.calls, 0);
    TapWorld(scene, ViewPoint(0.75f, 0.85f));
    scene.RunFrames(2);
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.success);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(*below, 1) << "a press on the ad went through to the game";
}

TEST_F(ServiceHubOnScreen, StoreAsksBeforeItSells) {
    struct Case {
        const char* what;
        engine::Vec2 at;  // view units
        bool ok;
    } cases[] = {{"cancel", {0.45f, -0.3f}, false}, {"confirm", {-0.45f, -0.3f}, true}};
    int* below = GameButtonBelow();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        bool ok = false;
        hub->BuyProduct("kegloop_remove_ads", [&](bool r) { ++calls; ok = r; });
        // Half a second without a press must not settle the purchase; the dialog waits for the
        // player.
        scene.RunFrames(30);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(OverlayShown());
        TapWorld(scene, ViewPoint(c.at.x, c.at.y));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(prefs().GetInt("NoAds", 0), c.ok ? 1 : 0);
        scene.RunFrames(1);
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(*below, 0);
    }
}
