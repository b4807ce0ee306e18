// The HTTP client against a local cpp-httplib server: answers, failures and time-outs all
// come back through the callback on the polling thread, and no Poll ever blocks.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/HttpClient.h"

using namespace engine;

namespace {

class LocalServer {
public:
    LocalServer() {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"a\":1}", "application/json");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // Answers only once the test lets it (or after 10 s, so a blocked client shows).
            for (int i = 0; i < 1000 && !released && !stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("released", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::atomic<bool> stopping{false};
    std::atomic<bool> released{false};
    int port = 0;
    std::thread thread;
};

// Polls until the request answered or `limit` passes; returns what came back.
std::optional<HttpResponse> RunRequest(HttpClient& http, HttpRequest req, double limit = 5) {
    std::optional<HttpResponse> got;
    int calls = 0;
    http.Send(std::move(req), [&](const HttpResponse& r) { got = r; ++calls; });
    auto start = std::chrono::steady_clock::now();
    while (!got && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 5; ++i) http.Poll();
    EXPECT_LE(calls, 1) << "a callback must run once";
    return got;
}

}  // namespace

TEST(HttpClient, GetReturnsStatusAndBody) {
    LocalServer server;
    HttpClient http;
    auto r = RunRequest(http, {.url = server.Url("/hello")});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Ok());
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "{\"a\":1}");
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(HttpClient, PostSendsBodyAndContentType) {
    LocalServer server;
    HttpClient http;
    auto r = RunRequest(http, {.method = "POST", .url = server.Url("/echo"), .body = "{\"x\":2}",
                        .contentType = "application/json"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "application/json|{\"x\":2}");
}

TEST(HttpClient, FailuresAnswerThroughTheCallback) {
    LocalServer server;
    HttpClient http;
    struct Case {
        const char* what;
        HttpRequest req;
        int status;
        bool timedOut;
    };
    Case cases[] = {
        {"status 404 is an answer", {.url = server.Url("/missing")}, 404, false},
        {"time-out", {.url = server.Url("/slow"), .timeoutSeconds = 0.2f}, 0, true},
        {"answer too long", {.url = server.Url("/big"), .maxResponseBytes = 100}, 200, false},
        {"redirect to file:", {.url = server.Url("/redirect-file")}, 302, false},
        {"refused scheme", {.url = "file:///etc/passwd"}, 0, false},
        {"no host", {.url = "http:///x"}, 0, false},
        {"nobody listening", {.url = "http://127.0.0.1:1/"}, 0, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Capture log;
        auto r = RunRequest(http, c.req);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->Ok());
        EXPECT_EQ(r->timedOut, c.timedOut);
        if (std::string(c.what) != "status 404 is an answer") {
            EXPECT_FALSE(r->error.empty());
            EXPECT_GT(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
        }
        if (c.status) EXPECT_EQ(r->status, c.status);
    }
}

TEST(HttpClient, PollNeverWaitsForTheServer) {
    // The server holds its answer until released: a Poll that waited for it would come back
    // with the request done (after the server's 10 s fallback) instead of still pending.
    LocalServer server;
    HttpClient http;
    std::string body;
    http.Send({.url = server.Url("/held"), .timeoutSeconds = 20}, [&](const HttpResponse& r) { body = r.body; });
    for (int i = 0; i < 20; ++i) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(body.empty()) << "Poll waited for the answer";
    EXPECT_EQ(http.PendingCount(), 1u);
    server.released = true;
    auto start = std::chrono::steady_clock::now();
    while (body.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(body, "released");
}

TEST(HttpClient, CancelledRequestNeverCallsBack) {
    LocalServer server;
    HttpClient http;
    bool called = false;
    HttpRequestId id = http.Send({.url = server.Url("/hello")}, [&](const HttpResponse&) { called = true; });
    http.Cancel(id);
    for (int i = 0; i < 50; ++i) http.Poll();
    EXPECT_FALSE(called);
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(HttpClient, CallbackMaySendTheNextRequest) {
    LocalServer server;
    HttpClient http;
    std::string second;
    http.Send({.url = server.Url("/hello")}, [&](const HttpResponse&) {
        http.Send({.url = server.Url("/big")}, [&](const HttpResponse& r) { second = r.body; });
    });
    auto start = std::chrono::steady_clock::now();
    while (second.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(second.size(), 4096u);
}

TEST(HttpClient, SceneFramesDriveTheClient) {
    LocalServer server;
    Scene scene;
    HttpClient& http = scene.System<HttpClient>();
    std::string body;
    http.Send({.url = server.Url("/hello")}, [&](const HttpResponse& r) { body = r.body; });
    auto start = std::chrono::steady_clock::now();
    while (body.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        scene.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(body, "{\"a\":1}");
}

TEST(HttpClient, OnlyHttpAddressesPass) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {{"http://a.b/x", true}, {"HTTPS://a.b", true}, {"https://", false}, {"ftp://a.b", false},
                 {"file:///etc", false}, {"javascript:alert(1)", false}, {"", false}, {"http:// x", false}};
    for (auto& c : cases) EXPECT_EQ(HttpClient::IsHttpUrl(c.url), c.ok) << c.url;
}

TEST(HttpClient, LogLinesKeepCredentialsAndQueriesOut) {
    struct Case {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://a.b/config.json", "https://a.b/config.json"},
        {"https://a.b/c?key=SECRET&x=1", "https://a.b/c?***"},
        {"https://me:SECRET@a.b:8080/c", "https://***@a.b:8080/c"},
        {"http://me@a.b?token=SECRET", "http://***@a.b?***"},
        {"https://a.b/p#SECRET", "https://a.b/p#***"},
        {"http://a.b/x@y", "http://a.b/x@y"},  // an @ in the path is not a user
        {"ftp://me:SECRET@a.b/", "ftp://***@a.b/"},
    };
    for (auto& c : cases) EXPECT_EQ(HttpClient::LogForm(c.url), c.shown) << c.url;
    EXPECT_EQ(HttpClient::LogForm(std::string(500, 'a')).size(), 203u);

    HttpClient http;
    for (const char* url : {"http://me:SECRET@127.0.0.1:1/?key=SECRET", "ftp://me:SECRET@a.b/?key=SECRET"}) {
        Log::Capture log;
        auto r = RunRequest(http, {.url = url});
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->Ok());
        EXPECT_GT(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << url;
        EXPECT_FALSE(log.Contains("SECRET")) << url;
    }
}
