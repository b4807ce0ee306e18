// Internal to the preference store: the writer thread. It owns the SQLite connection from
// the moment the store is open; the main thread only touches the in-memory map and hands
// over vectors of writes. The log is not thread-safe, so the writer queues its messages and
// the main thread writes them out.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Prefs.h"

namespace engine::prefsstore {

using Clock = std::chrono::steady_clock;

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

class PrefsWriter {
public:
    /// Takes over `db` (an open store) and starts the writer thread.
    PrefsWriter(sqlite3* db, PrefsOptions options);

    /// Commits what is queued, joins the thread and closes the store.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Main thread: a vector to fill with the next frame's writes (keeps its capacity).
    std::vector<Write> TakeSpare();
    void Hand(std::vector<Write>&& writes, uint64_t commit);
    void WaitFor(uint64_t commit);
    uint64_t Durable() const { return durable_.load(); }
    PrefsStats Stats();

    // Main thread: writes out what the writer had to say.
    void DrainMessages();

private:
    void Say(std::string line);  // with m_ held (or before the thread starts)

    void Run();
    Clock::duration SyncInterval() const;

    // Commits without an fsync reach the disk here: a checkpoint syncs the WAL first.
    void SyncDisk();
    bool Commit(const std::vector<Batch>& work, std::string& error);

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

}  // namespace engine::prefsstore
