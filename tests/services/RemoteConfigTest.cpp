// Remote configuration: known keys are written with their types, anything else is refused
// with a clear error and the built-in defaults stay; after a usable document the readers of
// the settings re-read them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/PromoteController.h"
#include "app/GameComponents.h"
#include "app/VersionUpdate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "services/DesktopAdSource.h"
#include "services/MasterControl.h"
#include "services/RemoteConfig.h"

using namespace kegloop;
using engine::Log;
using engine::LogLevel;

// Checks what a remote settings document may change in the preferences, first by handing text
// straight to RemoteConfig::Apply, then through a MasterControl hub that fetches a file or an HTTP
// address while the scene runs frames. A usable document writes its known keys and makes the
// readers load again; a refused one leaves an error in the log and the stored values as they were.
// The hub tests share a fixture with a main store, a scene and a temporary directory, and the HTTP
// test adds a local server on its own thread.
TEST(RemoteConfig, WritesKnownKeysWithTheirTypes) {
    auto prefs = engine::Prefs::InMemory();
    Log::Capture log;
    auto r = RemoteConfig::Apply(R"({
        // comments are allowed
        "AdSetting_level": "5,10,20,40",
        "AdSetting_time_reward": 30,
        "ads_inter_allow_wingame": 0,
        "ads_inter_allow_shop": 1,
        "Version": "1.2.0",
        "not_ours": 3
    })", *prefs, "test");
    EXPECT_TRUE(r.parsed);
    EXPECT_EQ(r.written, 5);
    EXPECT_EQ(r.unknown, 1);
    EXPECT_EQ(r.version, "1.2.0");
    EXPECT_EQ(prefs->GetString("AdSetting_level"), "5,10,20,40");
    EXPECT_EQ(prefs->GetInt("AdSetting_time_reward", 25), 30);
    EXPECT_EQ(prefs->GetInt("ads_inter_allow_wingame", 1), 0);
    EXPECT_FALSE(prefs->HasKey("not_ours"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(RemoteConfig, BadDocumentsAndWrongTypesKeepTheDefaults) {
    // Brackets nested 100000 deep under a known key: the document still counts as parsed, and only
    // the value is refused.
    const std::string deep = "{\"CheckAdEnable\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string longText = "{\"CheckAdEnable\": \"" + std::string(100000, 'y') + "\"}";
    struct Case {
        const char* what;
        std::string text;
        bool parsed;
        int written;
    } cases[] = {
        {"deeply nested", deep, true, 0},
        {"a very long wrong value", longText, true, 0},
        {"not JSON", "<html>502 Bad Gateway</html>", false, 0},
        {"empty", "", false, 0},
        {"an array", "[1, 2]", false, 0},
        {"a string", "\"AdSetting_level\"", false, 0},
        {"truncated", "{\"CheckAdEnable\": 1", false, 0},
        {"int as string", "{\"CheckAdEnable\": \"1\"}", true, 0},
        {"string as int", "{\"AdSetting_level\": 6}", true, 0},
        {"fraction for int", "{\"AdSetting_time_reward\": 2.5}", true, 0},
        {"out of range", "{\"AdSetting_time_reward\": 1e12}", true, 0},
        {"far out of range", "{\"AdSetting_time_reward\": 1e300}", true, 0},
        {"far below range", "{\"AdSetting_time_reward\": -1e300}", true, 0},
        {"past uint64", "{\"AdSetting_time_reward\": 18446744073709551615}", true, 0},
        {"null", "{\"Version\": null}", true, 0},
        {"object", "{\"listgame\": {\"a\": 1}}", true, 0},
        {"one bad, one good", "{\"CheckAdEnable\": true, \"free_user_waiting\": \"10,2\"}", true, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto prefs = engine::Prefs::InMemory();
        Log::Capture log;
        auto r = RemoteConfig::Apply(c.text, *prefs, "remote.json");
        EXPECT_EQ(r.parsed, c.parsed);
        EXPECT_EQ(r.written, c.written);
        // The number of keys has to equal the number reported as written, so nothing else slipped
        // into the store. In the mixed case true is refused for an integer key, "10,2" is written,
        // and both numbers are 1.
        EXPECT_EQ(int(prefs->Count()), c.written);
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("remote.json"));
        // The long wrong value has 100000 characters, so this holds only if messages shorten what
        // they quote.
        for (auto& line : log.Lines()) EXPECT_LT(line.text.size(), 300u) << "a log line must stay readable";
        EXPECT_EQ(prefs->GetInt("CheckAdEnable", 1), 1);
        EXPECT_EQ(prefs->GetString("AdSetting_level", "6,20,50,100"), "6,20,50,100");
    }
}

class RemoteConfigSource : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::OpenMainInMemory();
        RegisterUpwardCalls();  // the readers of the settings, as start-up adds them
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("kegloop-remote-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine::Prefs::CloseMain();
        std::filesystem::remove_all(dir);
    }
    // Builds a hub that reads `source`. The node is inactive while the component is added, so the
    // hub does not wake before its source is set. Nothing here adds DesktopAdSource, so the hub
    // has to bring it onto the node by the time it is fetched. The scene owns the result.
    MasterControl* MakeHub(const std::string& source) {
        auto* n = scene.CreateNode("Services");
        n->SetActive(false);
        auto* hub = n->AddComponent<MasterControl>();
        hub->remoteConfig = source;
        n->SetActive(true);
        n->GetComponent<DesktopAdSource>()->headless = true;
        return hub;
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a hub can open it.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    engine::Scene scene;
    std::filesystem::path dir;
};

TEST_F(RemoteConfigSource, FileIsReadAtStartAndTheReadersReRead) {
    // The counter is static and carries over from other tests, so only its difference is compared.
    int loadsBefore = PromoteController::loads;
    MakeHub(Write("remote.json", R"({"Version": "2.0.1", "listgame": "a,b"})"));
    scene.RunFrames(1);
    EXPECT_EQ(engine::Prefs::Main().GetString("listgame"), "a,b");
    EXPECT_EQ(VersionUpdate::remoteVersion(), "2.0.1");
    EXPECT_EQ(PromoteController::loads, loadsBefore + 1);
}

TEST_F(RemoteConfigSource, UnusableSourcesLogAndChangeNothing) {
    struct Case {
        const char* what;
        std::string source;
    } cases[] = {
        {"missing file", (dir / "nothing.json").string()},
        {"not JSON", Write("bad.json", "not json at all")},
        {"other scheme", "ftp://example.org/remote.json"},
        {"nobody listening", "http://127.0.0.1:1/remote.json"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        int loadsBefore = PromoteController::loads;
        Log::Capture log;
        MasterControl* hub = MakeHub(c.source);
        hub->remoteConfigTimeout = 2;
        // A failed connection may be reported some frames later, so frames run until the first
        // error, 300 at most.
        for (int i = 0; i < 300 && log.Count(LogLevel::Error) == 0; ++i) scene.RunFrames(1);
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(engine::Prefs::Main().Count(), 0u);
        EXPECT_EQ(PromoteController::loads, loadsBefore);
        // The hub is destroyed and a frame is run, so that the next case does not start with two
        // hubs in the scene.
        scene.Destroy(&hub->node());
        scene.RunFrames(1);
    }
}

namespace {

// Serves remote settings on 127.0.0.1 from a thread of its own.
class SettingsServer {
public:
    // The port is bound before the thread starts, so Url has its number as soon as the constructor
    // ends. The wait at the end keeps a request from being sent before the server runs.
    SettingsServer() {
        server.Get("/remote.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"ads_inter_allow_gameover": 0, "level_show_rate": "12,30"})", "application/json");
        });
        server.Get("/missing.json", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // 2u << 20 is 2097152 characters. The document is valid JSON with a known key, so its
        // length is the only ground for refusing it.
        server.Get("/huge.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"listgame\": \"" + std::string(2u << 20, 'x') + "\"}", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop makes listen_after_bind return; without it join would wait forever, and destroying a
    // thread that was not joined ends the program.
    ~SettingsServer() {
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

}  // namespace

TEST_F(RemoteConfigSource, HttpAnswersAreAppliedOnlyWhenWholeAndOk) {
    SettingsServer server;
    struct Case {
        const char* what;
        const char* path;
        bool applied;
    } cases[] = {
        {"settings", "/remote.json", true},
        {"not found", "/missing.json", false},
        {"too long to be settings", "/huge.json", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, since the first case writes the very keys that the later ones
        // expect at their defaults.
        engine::Prefs::OpenMainInMemory();
        int loadsBefore = PromoteController::loads;
        Log::Capture log;
        // The address carries a key, as hosted settings services want; it must stay out of the log.
        MasterControl* hub = MakeHub(server.Url(c.path) + "?key=SECRET-42");
        // Either outcome ends the wait: the readers loaded again, or an error was logged. The loop
        // gives up after 1000 rounds, which is at least two seconds of sleeping.
        auto settled = [&] { return PromoteController::loads != loadsBefore || log.Count(LogLevel::Error) > 0; };
        for (int i = 0; i < 1000 && !settled(); ++i) {
            scene.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(PromoteController::loads - loadsBefore, c.applied ? 1 : 0);
        EXPECT_EQ(engine::Prefs::Main().GetInt("ads_inter_allow_gameover", 1), c.applied ? 0 : 1);
        EXPECT_EQ(engine::Prefs::Main().GetString("level_show_rate", "11,25"), c.applied ? "12,30" : "11,25");
        // The oversized answer is the one that carries listgame, so its absence shows that no part
        // of that answer was stored.
        EXPECT_FALSE(engine::Prefs::Main().HasKey("listgame"));
        EXPECT_EQ(log.Count(LogLevel::Error), c.applied ? 0 : 1);
        EXPECT_FALSE(log.Contains("SECRET-42"));
        // The host still has to appear in the log, so a message can be traced to its source
        // although the query is left out.
        EXPECT_TRUE(log.Contains("127.0.0.1"));
        scene.Destroy(&hub->node());
        scene.RunFrames(1);
    }
}
