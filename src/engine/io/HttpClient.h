// HTTP requests that never block a frame. One libcurl multi handle is driven from the main
// thread: `Poll` (called once per frame through the scene's late advance) moves every
// transfer on without waiting, and finished requests call back on the main thread, in the
// frame they end. Every request has a time-out; only http and https are spoken, also on
// redirects, and TLS peers are verified.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

struct HttpRequest {
    std::string method = "GET";   // GET, POST, PUT, DELETE...
    std::string url;              // http:// or https:// only
    std::string body;             // sent as is when not empty
    std::string contentType;      // e.g. "application/json"; empty: no header
    std::vector<std::pair<std::string, std::string>> headers;
    float timeoutSeconds = 10;    // whole transfer, connection included
    size_t maxResponseBytes = 8u << 20;  // a longer answer fails the request
};

struct HttpResponse {
    int status = 0;        // HTTP status; 0 when no answer came
    std::string body;
    std::string error;     // empty when the transfer completed (whatever the status)
    bool timedOut = false;
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpRequestId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class HttpClient final : public SceneSystem {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    explicit HttpClient(Scene&) : HttpClient() {}
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; `done` runs once from a later `Poll` (also on failure). A bad
    /// request (empty or non-http(s) URL) is logged and answered on the next `Poll`.
    HttpRequestId Send(HttpRequest request, Callback done);
    /// Drops a request; its callback never runs.
    void Cancel(HttpRequestId id);
    /// Advances every transfer without waiting and runs the callbacks of finished ones.
    void Poll();
    /// Requests whose callback has not run yet.
    size_t PendingCount() const { return transfers_.size(); }

    void LateAdvance(float, float) override { Poll(); }

    /// True for http:// and https:// addresses (case-insensitive scheme) with a host.
    static bool IsHttpUrl(const std::string& url);
    /// `url` as log lines show it: user, password, query and fragment (where keys and
    /// tokens travel) masked as "***"; cut to 200 characters.
    static std::string LogForm(const std::string& url);

    struct Transfer;  // one request in flight (internal)

private:
    void Finish(size_t index, HttpResponse response);

    void* multi_ = nullptr;  // CURLM*
    std::vector<Transfer*> transfers_;
    uint32_t nextId_ = 1;
    bool polling_ = false;
};

}  // namespace engine
