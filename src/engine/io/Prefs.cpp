// The writer thread owns the SQLite connection from the moment the store is open; the main
// thread only touches the in-memory map and hands over vectors of writes. The log is not
// thread-safe, so the writer queues its messages and the main thread writes them out.
#include "engine/io/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Prefs::Value, KeyHash, std::equal_to<>>;

// The key points into the map's node: nodes never move and keys never change, so the writer
// may read it while the main thread goes on.
struct Write {
    const std::string* key;
    Prefs::Value value;
};

struct Batch {
    std::vector<Write> writes;
    uint64_t commit = 0;
    Clock::time_point handedAt;
};

constexpr const char* kFileName = "prefs.sqlite";

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Moves `path` and its WAL companions aside under one stamp, so they still open together.
// Returns the new name of the main file, or empty.
std::string MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + LocalStamp();
    std::string aside = base;
    for (int n = 1; Exists(aside) || Exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error("prefs: cannot move ", path, " aside: ", std::strerror(errno));
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        std::string from = path + companion;
        if (Exists(from) && std::rename(from.c_str(), (aside + companion).c_str()) != 0) {
            // A stale WAL must never be replayed into the fresh store.
            Log::Error("prefs: cannot move ", from, " aside (", std::strerror(errno), "); removing it");
            std::remove(from.c_str());
        }
    }
    return aside;
}

// Makes the file (and tightens an existing one) so only its owner can read it. SQLite gives
// its WAL and shared-memory files the mode of the database file. Returns 0 or the errno.
int PrepareFile(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EACCES || errno == EPERM) && chmod(path.c_str(), 0600) == 0)
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);  // our own file, left read-only
    if (fd < 0) {
        int e = errno;
        error = std::string("cannot open: ") + std::strerror(e);
        return e;
    }
    int e = fchmod(fd, 0600) == 0 ? 0 : errno;
    if (e) error = std::string("cannot make it owner-only: ") + std::strerror(e);
    ::close(fd);
    for (const char* companion : {"-wal", "-shm"}) {
        std::string p = path + companion;
        if (Exists(p)) chmod(p.c_str(), 0600);
    }
    return e;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = std::string(sql) + ": " + (msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

// A pragma that answers one text row; empty on failure.
std::string PragmaText(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error = std::string(sql) + ": " + sqlite3_errmsg(db);
        return out;
    }
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        if (auto* t = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(t);
    } else {
        error = std::string(sql) + ": " + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return out;
}

enum class OpenResult { Ok, NotAStore, CannotOpen };

struct Opened {
    sqlite3* db = nullptr;
    ValueMap values;
    std::string error;
};

bool ReadRows(Opened& out);

// Opens the file, checks it and reads every row. A file whose content is not a whole store
// of ours is NotAStore; trouble that says nothing about the content (locked by another copy
// of the game, no permission, disk full) is CannotOpen, so a good store is never moved aside.
OpenResult OpenStore(const std::string& path, PrefsOptions options, Opened& out) {
    if (int e = PrepareFile(path, out.error)) return e == EISDIR ? OpenResult::NotAStore : OpenResult::CannotOpen;
    int rc = sqlite3_open_v2(path.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        out.error = out.db ? sqlite3_errmsg(out.db) : sqlite3_errstr(rc);
        sqlite3_close(out.db);
        out.db = nullptr;
        return OpenResult::CannotOpen;
    }
    sqlite3_busy_timeout(out.db, options.busyMilliseconds);  // only the writer waits
    auto fail = [&](OpenResult r) {
        switch (sqlite3_errcode(out.db)) {
            case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_IOERR: case SQLITE_CANTOPEN:
            case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_NOMEM: case SQLITE_FULL:
                r = OpenResult::CannotOpen;
                break;
            default: break;
        }
        sqlite3_close(out.db);
        out.db = nullptr;
        return r;
    };
    // Check and read before changing anything, so a file we reject is moved aside as it was.
    std::string check = PragmaText(out.db, "PRAGMA quick_check", out.error);
    if (check != "ok") {
        if (out.error.empty()) out.error = "quick_check: " + check;
        return fail(OpenResult::NotAStore);
    }
    std::string tables = PragmaText(out.db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", out.error);
    if (tables.empty()) return fail(OpenResult::NotAStore);
    if (tables != "0" && !ReadRows(out)) return fail(OpenResult::NotAStore);

    std::string mode = PragmaText(out.db, "PRAGMA journal_mode=WAL", out.error);
    if (mode != "wal") {
        if (out.error.empty()) out.error = "journal mode stays " + mode;
        return fail(OpenResult::NotAStore);
    }
    const char* sync = options.sync == PrefsSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (!Exec(out.db, sync, out.error)) return fail(OpenResult::NotAStore);
    if (!Exec(out.db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
              out.error))
        return fail(OpenResult::NotAStore);
    return OpenResult::Ok;
}

bool ReadRows(Opened& out) {
    int rc;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(out.db, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        out.error = std::string("reading rows: ") + sqlite3_errmsg(out.db);
        return false;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) continue;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(st, 1);
                if (v < INT32_MIN || v > INT32_MAX) {
                    Log::Error("prefs: \"", key, "\" holds ", v, ", outside 32 bits; it reads as absent");
                    continue;
                }
                out.values.emplace(std::move(key), int32_t(v));
                break;
            }
            case SQLITE_FLOAT: out.values.emplace(std::move(key), float(sqlite3_column_double(st, 1))); break;
            case SQLITE_TEXT:
                out.values.emplace(std::move(key),
                                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                               sqlite3_column_bytes(st, 1)));
                break;
            default:
                Log::Error("prefs: \"", key, "\" holds no int, float or text; it reads as absent");
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        out.error = std::string("reading rows: ") + sqlite3_errmsg(out.db);
        out.values.clear();
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

}  // namespace

// The writer thread and what it shares with the main thread ------------------------------

class PrefsWriter {
public:
    PrefsWriter(sqlite3* db, PrefsOptions options) : db_(db), options_(options) {
        if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert_,
                               nullptr) != SQLITE_OK)
            Say(std::string("prefs: cannot prepare writes: ") + sqlite3_errmsg(db_));
        thread_ = std::thread([this] { Run(); });
    }

    ~PrefsWriter() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        DrainMessages();  // the writer has stopped: its last words, on the main thread
        sqlite3_finalize(upsert_);
        if (sqlite3_close(db_) != SQLITE_OK) Log::Error("prefs: closing the store failed: ", sqlite3_errmsg(db_));
    }

    // Main thread: a vector to fill with the next frame's writes (keeps its capacity).
    std::vector<Write> TakeSpare() {
        std::lock_guard lock(m_);
        if (spare_.empty()) return {};
        std::vector<Write> v = std::move(spare_.back());
        spare_.pop_back();
        return v;
    }

    void Hand(std::vector<Write>&& writes, uint64_t commit) {
        {
            std::lock_guard lock(m_);
            queue_.push_back({std::move(writes), commit, Clock::now()});
        }
        wake_.notify_one();
    }

    void WaitFor(uint64_t commit) {
        std::unique_lock lock(m_);
        // A failing disk must not hang the game at exit: the writer says when it is failing.
        done_.wait(lock, [&] { return durable_.load() >= commit || failing_; });
    }

    uint64_t Durable() const { return durable_.load(); }

    PrefsStats Stats() {
        std::lock_guard lock(m_);
        return stats_;
    }

    // Main thread: writes out what the writer had to say.
    void DrainMessages() {
        if (!hasMessages_.load(std::memory_order_acquire)) return;
        std::vector<std::string> out;
        {
            std::lock_guard lock(m_);
            out.swap(messages_);
            hasMessages_ = false;
        }
        for (auto& line : out) Log::Error(line);
    }

private:
    void Say(std::string line) {  // with m_ held (or before the thread starts)
        messages_.push_back(std::move(line));
        hasMessages_ = true;
    }

    void Run() {
        std::vector<Batch> work;
        int failures = 0;
        std::unique_lock lock(m_);
        auto ready = [&] { return stop_ || !queue_.empty(); };
        for (;;) {
            if (failures > 0 && !stop_) {
                wake_.wait_for(lock, std::chrono::milliseconds(200));
            } else if (unsynced_) {
                if (!wake_.wait_until(lock, lastSync_ + SyncInterval(), ready)) {
                    lock.unlock();
                    SyncDisk();  // idle since the last commit: put it on the disk now
                    lock.lock();
                    continue;
                }
            } else {
                wake_.wait(lock, ready);
            }
            if (queue_.empty() && work.empty()) {
                if (stop_) return;
                continue;
            }
            while (!queue_.empty()) {
                work.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            lock.unlock();
            std::string error;
            bool ok = Commit(work, error);
            auto doneAt = Clock::now();
            lock.lock();
            if (ok) {
                failures = 0;
                failing_ = false;
                ++stats_.transactions;
                for (auto& b : work) {
                    double us = std::chrono::duration<double, std::micro>(doneAt - b.handedAt).count();
                    ++stats_.framesCommitted;
                    stats_.writesCommitted += b.writes.size();
                    stats_.totalCommitLatencyUs += us;
                    if (us > stats_.maxCommitLatencyUs) stats_.maxCommitLatencyUs = us;
                }
            } else {
                ++stats_.failedTransactions;
                ++failures;
                failing_ = true;
                done_.notify_all();
                // Keep the writes and try again; at exit give up after a few tries.
                if (failures == 1) Say("prefs: saving failed, will retry: " + error);
                if (!stop_ || failures < 3) continue;
                size_t lost = 0;
                for (auto& b : work) lost += b.writes.size();
                Say("prefs: " + std::to_string(lost) + " writes could not be saved: " + error);
            }
            durable_.store(work.back().commit);  // (after giving up: done with, if not saved)
            for (auto& b : work) {
                b.writes.clear();
                if (spare_.size() < 4) spare_.push_back(std::move(b.writes));
            }
            work.clear();
            done_.notify_all();
            if (ok) unsynced_ = true;
            if (ok && (stop_ || doneAt - lastSync_ >= SyncInterval())) {
                lock.unlock();
                SyncDisk();
                lock.lock();
            }
        }
    }

    Clock::duration SyncInterval() const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.syncSeconds));
    }

    // Commits without an fsync reach the disk here: a checkpoint syncs the WAL first.
    void SyncDisk() {
        lastSync_ = Clock::now();
        unsynced_ = false;
        if (options_.sync == PrefsSync::Full) return;
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        std::lock_guard lock(m_);
        ++stats_.diskSyncs;
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            Say(std::string("prefs: syncing to disk failed: ") + sqlite3_errmsg(db_));
    }

    bool Commit(const std::vector<Batch>& work, std::string& error) {
        if (!upsert_) {
            error = "no prepared statement";
            return false;
        }
        if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
        for (auto& b : work) {
            for (auto& w : b.writes) {
                sqlite3_bind_text(upsert_, 1, w.key->data(), int(w.key->size()), SQLITE_STATIC);
                if (auto* i = std::get_if<int32_t>(&w.value)) sqlite3_bind_int(upsert_, 2, *i);
                else if (auto* f = std::get_if<float>(&w.value)) sqlite3_bind_double(upsert_, 2, *f);
                else {
                    auto& s = std::get<std::string>(w.value);
                    sqlite3_bind_text(upsert_, 2, s.data(), int(s.size()), SQLITE_STATIC);
                }
                int rc = sqlite3_step(upsert_);
                sqlite3_reset(upsert_);
                if (rc != SQLITE_DONE) {
                    error = "writing \"" + *w.key + "\": " + sqlite3_errmsg(db_);
                    std::string ignored;
                    Exec(db_, "ROLLBACK", ignored);
                    return false;
                }
            }
        }
        if (!Exec(db_, "COMMIT", error)) {
            std::string ignored;
            Exec(db_, "ROLLBACK", ignored);
            return false;
        }
        return true;
    }

    sqlite3* db_;
    PrefsOptions options_;
    Clock::time_point lastSync_ = Clock::now();  // writer thread only
    bool unsynced_ = false;                       // writer thread only
    sqlite3_stmt* upsert_ = nullptr;
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<Batch> queue_;
    std::vector<std::vector<Write>> spare_;
    std::vector<std::string> messages_;
    PrefsStats stats_;
    std::atomic<uint64_t> durable_{0};
    bool failing_ = false;  // with m_
    std::atomic<bool> hasMessages_{false};
    bool stop_ = false;
    std::thread thread_;
};

struct Prefs::Impl {
    ValueMap values;
    std::vector<Write> frame;  // this frame's writes, in order
    uint64_t lastCommit = 0;
    std::string path;
    std::unique_ptr<PrefsWriter> writer;  // null: memory only
};

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Prefs::~Prefs() {
    if (!impl_->writer) return;
    CommitFrame();
    impl_->writer.reset();  // commits what is queued, then joins
}

std::unique_ptr<Prefs> Prefs::InMemory() { return std::unique_ptr<Prefs>(new Prefs(std::make_unique<Impl>())); }

std::unique_ptr<Prefs> Prefs::Open(const std::string& dataDir, PrefsOptions options) {
    if (dataDir.empty()) {
        Log::Error("prefs: no data directory; preferences last only until the game closes");
        return InMemory();
    }
    std::string path = dataDir + "/" + kFileName;
    Opened opened;
    OpenResult r = OpenStore(path, options, opened);
    if (r == OpenResult::NotAStore) {
        std::string aside = MoveAside(path);
        if (!aside.empty()) {
            Log::Error("prefs: ", path, " is not a valid store (", opened.error, "); moved it to ", aside,
                       " and started a fresh one");
            opened = {};
            r = OpenStore(path, options, opened);
        }
    }
    if (r != OpenResult::Ok) {
        Log::Error("prefs: cannot use ", path, " (", opened.error,
                   "); preferences last only until the game closes. Is another copy of the game running, or the"
                   " folder not writable? --data-dir DIR picks another folder");
        return InMemory();
    }
    auto impl = std::make_unique<Impl>();
    impl->values = std::move(opened.values);
    impl->path = path;
    impl->writer = std::make_unique<PrefsWriter>(opened.db, options);
    return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

// Reads ------------------------------------------------------------------------------------

const Prefs::Value* Prefs::Find(std::string_view key) const {
    auto it = impl_->values.find(key);
    return it == impl_->values.end() ? nullptr : &it->second;
}

int32_t Prefs::GetInt(std::string_view key, int32_t def) const {
    const Value* v = Find(key);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string_view Prefs::PeekString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? std::string_view(*s) : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    return std::string(PeekString(key, def));
}

bool Prefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }

size_t Prefs::Count() const { return impl_->values.size(); }
bool Prefs::IsPersistent() const { return impl_->writer != nullptr; }
const std::string& Prefs::Path() const { return impl_->path; }

// Writes -----------------------------------------------------------------------------------

void Prefs::Set(std::string_view key, Value value) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) {
        it = impl_->values.emplace(std::string(key), value).first;
    } else {
        if (it->second == value) return;  // nothing new to save
        it->second = value;
    }
    if (impl_->writer) impl_->frame.push_back({&it->first, std::move(value)});
}

void Prefs::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) {
    // SQLite keeps NaN as NULL: it would read back as absent after a restart.
    if (std::isnan(value)) {
        Log::Error("prefs: \"", key, "\" was given NaN, which cannot be stored; it keeps its value");
        return;
    }
    Set(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

uint64_t Prefs::CommitFrame() {
    PrefsWriter* w = impl_->writer.get();
    if (!w) return 0;
    w->DrainMessages();
    if (impl_->frame.empty()) return 0;
    std::vector<Write> next = w->TakeSpare();
    std::swap(next, impl_->frame);
    w->Hand(std::move(next), ++impl_->lastCommit);
    return impl_->lastCommit;
}

void Prefs::Flush() {
    PrefsWriter* w = impl_->writer.get();
    if (!w) return;
    CommitFrame();
    w->WaitFor(impl_->lastCommit);
    w->DrainMessages();
}

uint64_t Prefs::DurableCommit() const { return impl_->writer ? impl_->writer->Durable() : impl_->lastCommit; }

PrefsStats Prefs::Stats() const { return impl_->writer ? impl_->writer->Stats() : PrefsStats{}; }

// The game's one store ---------------------------------------------------------------------

namespace {
std::unique_ptr<Prefs> gMain;
}

Prefs& Prefs::OpenMain(const std::string& dataDir, PrefsOptions options) {
    CloseMain();
    gMain = Open(dataDir, options);
    return *gMain;
}

Prefs& Prefs::OpenMainInMemory() {
    CloseMain();
    gMain = InMemory();
    return *gMain;
}

void Prefs::CloseMain() { gMain.reset(); }

bool Prefs::HasMain() { return gMain != nullptr; }

Prefs& Prefs::Main() {
    if (!gMain) {
        Log::Warning("prefs: read before the store was opened; using a memory store (call Prefs::OpenMain at start-up)");
        gMain = InMemory();
    }
    return *gMain;
}

void Prefs::EndFrame() {
    if (gMain) gMain->CommitFrame();
}

}  // namespace engine
