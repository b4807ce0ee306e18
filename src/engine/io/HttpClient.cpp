/*
 * Runs HTTP transfers through libcurl's multi interface, with the library loaded at run time. Send
 * builds a heap-allocated Transfer, gives its easy handle to the multi handle and returns at once;
 * Poll moves the transfers on, gathers those that ended and passes each to Finish, which frees it
 * and runs its callback. Requests that cannot start stay in the same list with preError set, so
 * Poll answers them too. The client takes no lock around its list, so Send, Cancel and Poll belong
 * on one thread.
 */
#include "engine/io/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

// Curl keeps raw pointers into this object (the body, errorText, the header list and the object
// itself), so it stays at one heap address and is deleted only after easy_cleanup. easy stays null
// when no handle was made.
struct HttpClient::Transfer {
    uint32_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    Callback done;
    std::string body;
    std::string preError;   // refused before it started; answered on the next Poll
    bool tooLong = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// libcurl and the libraries under it (TLS, SSH, LDAP, Kerberos: about 25) are opened on
// the first request instead of by the loader at every start, which is faster and smaller.
struct CurlApi {
    bool ok = false;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_strerror) multi_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// Loads the library once, at the first call, which the first HttpClient's constructor makes
// through GlobalInit. A failure is kept for the life of the process, with no retry. The library is
// not closed again, so the pointers stay valid.
const CurlApi& Curl() {
    static const CurlApi api = [] {
        CurlApi a;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Error("HttpClient: libcurl cannot be opened (", dlerror(), "); every request will fail");
            return a;
        }
        bool all = true;
        auto Get = [&](auto& fn, const char* name) {
            // The cast takes its type from the field, so a name paired with the wrong field would
            // compile and go unnoticed here.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
        Get(a.easy_cleanup, "curl_easy_cleanup");
        Get(a.easy_getinfo, "curl_easy_getinfo");
        Get(a.easy_init, "curl_easy_init");
        Get(a.easy_setopt, "curl_easy_setopt");
        Get(a.easy_strerror, "curl_easy_strerror");
        Get(a.global_init, "curl_global_init");
        Get(a.multi_add_handle, "curl_multi_add_handle");
        Get(a.multi_cleanup, "curl_multi_cleanup");
        Get(a.multi_info_read, "curl_multi_info_read");
        Get(a.multi_init, "curl_multi_init");
        Get(a.multi_perform, "curl_multi_perform");
        Get(a.multi_remove_handle, "curl_multi_remove_handle");
        Get(a.multi_strerror, "curl_multi_strerror");
        Get(a.slist_append, "curl_slist_append");
        Get(a.slist_free_all, "curl_slist_free_all");
        a.ok = all;
        if (!all) Log::Error("HttpClient: this libcurl lacks functions the game uses; every request will fail");
        return a;
    }();
    return api;
}

// Null when curl never made the list (and then perhaps is not open).
void FreeHeaders(curl_slist* headers) {
    if (headers) Curl().slist_free_all(headers);
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (Curl().ok) Curl().global_init(CURL_GLOBAL_DEFAULT);
    });
}

// Curl calls this from within multi_perform for each piece of the body. A body of exactly
// maxResponseBytes passes; one byte more sets tooLong, which lets Poll report the limit instead of
// curl's write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->request.maxResponseBytes) {
        t->tooLong = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = Curl().ok ? Curl().multi_init() : nullptr;
    if (!multi_) Log::Error("HttpClient: curl_multi_init failed; every request will fail");
}

HttpClient::~HttpClient() {
    // Callbacks of unfinished requests are dropped, not run. Each easy handle leaves the multi
    // handle before either is cleaned up, the order libcurl asks for.
    for (Transfer* t : transfers_) {
        if (t->easy) {
            if (multi_) Curl().multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
            Curl().easy_cleanup(t->easy);
        }
        FreeHeaders(t->headers);
        delete t;
    }
    transfers_.clear();
    if (multi_) Curl().multi_cleanup(static_cast<CURLM*>(multi_));
}

bool HttpClient::IsHttpUrl(const std::string& url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    size_t hostAt = starts("https://") ? 8 : starts("http://") ? 7 : 0;
    if (hostAt == 0) return false;
    char c = url[hostAt];
    return c != '/' && c != '?' && c != '#' && !std::isspace(static_cast<unsigned char>(c));
}

std::string HttpClient::LogForm(const std::string& url) {
    std::string out = url;
    size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        size_t hostAt = scheme + 3;
        size_t hostEnd = out.find_first_of("/?#", hostAt);
        // Takes the last @ before the path, query or fragment, so a password holding an @ is
        // masked whole and an @ in the path is left alone. After the scheme, u:p@host/a?k=1
        // becomes ***@host/a?***.
        size_t at = out.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd - 1);
        if (at != std::string::npos && at >= hostAt) {
            out.replace(hostAt, at - hostAt, "***");
        }
    }
    size_t query = out.find_first_of("?#");
    if (query != std::string::npos) out = out.substr(0, query + 1) + "***";
    if (out.size() > 200) out = out.substr(0, 200) + "...";
    return out;
}

HttpRequestId HttpClient::Send(HttpRequest request, Callback done) {
    auto* t = new Transfer;
    t->id = nextId_++;
    // Skips 0 when the counter wraps, since an HttpRequestId of 0 reads as no request.
    if (nextId_ == 0) nextId_ = 1;
    t->request = std::move(request);
    t->done = std::move(done);
    // Listed before any check, so that a refused request is still found and answered by Poll.
    transfers_.push_back(t);
    const HttpRequest& r = t->request;

    if (!IsHttpUrl(r.url)) {
        t->preError = "only http:// and https:// addresses are allowed";
        Log::Error("HttpClient: refused \"", LogForm(r.url), "\": ", t->preError);
        return {t->id};
    }
    if (!multi_ || !(t->easy = Curl().easy_init())) {
        t->preError = "curl could not make a transfer";
        Log::Error("HttpClient: ", t->preError, " for ", LogForm(r.url));
        return {t->id};
    }
    CURL* e = t->easy;
    Curl().easy_setopt(e, CURLOPT_URL, r.url.c_str());
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl sees only the first address; this holds redirects to the same two schemes.
    Curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Never below 1 ms, because libcurl reads a total time-out of 0 as no limit. The default 10 s
    // gives 10000.
    long ms = long(std::max(0.001f, r.timeoutSeconds) * 1000.0f);
    Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    Curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    Curl().easy_setopt(e, CURLOPT_WRITEDATA, t);
    Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    Curl().easy_setopt(e, CURLOPT_USERAGENT, "Kegloop");

    std::string method = r.method.empty() ? "GET" : r.method;
    if (method == "GET") {
        Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "POST") {
        Curl().easy_setopt(e, CURLOPT_POST, 1L);
    } else {
        Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (!r.body.empty() || method == "POST" || method == "PUT") {
        // The explicit size lets a body contain zero bytes, and gives an empty POST a length of 0
        // instead of leaving curl to ask its read callback for data.
        Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        Curl().easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());  // t->request outlives the transfer
    }
    if (!r.contentType.empty())
        t->headers = Curl().slist_append(t->headers, ("Content-Type: " + r.contentType).c_str());
    for (auto& [k, v] : r.headers) t->headers = Curl().slist_append(t->headers, (k + ": " + v).c_str());
    if (t->headers) Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    // Lets Poll get from a finished easy handle back to its Transfer.
    Curl().easy_setopt(e, CURLOPT_PRIVATE, t);

    CURLMcode mc = Curl().multi_add_handle(static_cast<CURLM*>(multi_), e);
    // On failure the transfer stays listed with its handle; Poll answers it through preError and
    // Finish cleans up.
    if (mc != CURLM_OK) {
        t->preError = Curl().multi_strerror(mc);
        Log::Error("HttpClient: could not start ", LogForm(r.url), ": ", t->preError);
    }
    return {t->id};
}

// An id that is zero, unknown or already finished matches nothing and is ignored. A callback may
// call this, as Poll looks each id up again before using it.
void HttpClient::Cancel(HttpRequestId id) {
    for (size_t i = 0; i < transfers_.size(); ++i) {
        Transfer* t = transfers_[i];
        if (t->id != id.value) continue;
        if (t->easy) {
            Curl().multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
            Curl().easy_cleanup(t->easy);
        }
        FreeHeaders(t->headers);
        delete t;
        transfers_.erase(transfers_.begin() + long(i));
        return;
    }
}

// Takes the transfer off the list first, so PendingCount no longer includes it when the callback
// runs. The callback is moved out because the Transfer that owns it is deleted before the call.
void HttpClient::Finish(size_t index, HttpResponse response) {
    Transfer* t = transfers_[index];
    transfers_.erase(transfers_.begin() + long(index));
    if (t->easy) {
        Curl().multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        Curl().easy_cleanup(t->easy);
    }
    FreeHeaders(t->headers);
    Callback done = std::move(t->done);
    delete t;
    // Last, so that the callback may send or cancel requests.
    if (done) done(response);
}

void HttpClient::Poll() {
    // The flag turns a Poll made from inside a callback into a no-op.
    if (polling_ || transfers_.empty()) return;
    polling_ = true;

    struct Ended {
        uint32_t id;
        CURLcode code;
    };
    // Ids and results are copied out before any Finish runs: a CURLMsg does not survive the
    // removal of its handle, and callbacks may change transfers_. Requests sent from a callback
    // wait for the next Poll.
    std::vector<Ended> ended;
    for (Transfer* t : transfers_)
        if (!t->preError.empty()) ended.push_back({t->id, CURLE_FAILED_INIT});
    if (multi_) {
        int running = 0;
        Curl().multi_perform(static_cast<CURLM*>(multi_), &running);
        int left = 0;
        while (CURLMsg* m = Curl().multi_info_read(static_cast<CURLM*>(multi_), &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            Curl().easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
            if (t) ended.push_back({t->id, m->data.result});
        }
    }

    for (const Ended& e : ended) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](Transfer* t) { return t->id == e.id; });
        if (it == transfers_.end()) continue;  // cancelled by an earlier callback
        Transfer* t = *it;
        HttpResponse r;
        if (!t->preError.empty()) {
            r.error = t->preError;
        } else if (e.code == CURLE_OK) {
            long status = 0;
            Curl().easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = int(status);
            // Only a completed transfer hands over its body; a partial one is discarded with the
            // Transfer.
            r.body = std::move(t->body);
        } else {
            r.timedOut = e.code == CURLE_OPERATION_TIMEDOUT;
            if (t->tooLong)
                r.error = "answer longer than " + std::to_string(t->request.maxResponseBytes) + " bytes";
            else
                r.error = t->errorText[0] ? t->errorText : Curl().easy_strerror(e.code);
            // A transfer can break after the headers came, so a failed response may carry status
            // 200; Ok() is still false because error is set.
            long status = 0;
            Curl().easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = int(status);
            Log::Warning("HttpClient: ", t->request.method, " ", LogForm(t->request.url), " failed: ", r.error);
        }
        Finish(size_t(it - transfers_.begin()), std::move(r));
    }
    polling_ = false;
}

}  // namespace engine
