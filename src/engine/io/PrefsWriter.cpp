/*
 * Moves writes from the main thread to SQLite on a thread of its own. Hand queues a frame's batch
 * under m_ and wakes Run, which takes all queued batches, commits them in one transaction with the
 * lock released, then publishes the last commit number for WaitFor. Emptied vectors go back
 * through spare_, and the thread's messages wait in messages_ until DrainMessages logs them. Hand
 * needs rising commit numbers, since the last batch taken stands for those before it.
 */
#include "engine/io/PrefsWriter.h"

#include "engine/core/Log.h"
#include "engine/io/PrefsFile.h"

namespace engine::prefsstore {

PrefsWriter::PrefsWriter(sqlite3* db, PrefsOptions options) : db_(db), options_(options) {
    // If this fails, upsert_ stays null and the thread still starts; Commit then fails each time
    // and the writes take the usual retry path.
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert_,
                           nullptr) != SQLITE_OK)
        Say(std::string("prefs: cannot prepare writes: ") + sqlite3_errmsg(db_));
    thread_ = std::thread([this] { Run(); });
}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(m_);
        // Set under m_ so the writer cannot miss it between testing its condition and going to
        // sleep.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    DrainMessages();  // the writer has stopped: its last words, on the main thread
    sqlite3_finalize(upsert_);
    if (sqlite3_close(db_) != SQLITE_OK) Log::Error("prefs: closing the store failed: ", sqlite3_errmsg(db_));
}

std::vector<Write> PrefsWriter::TakeSpare() {
    std::lock_guard lock(m_);
    if (spare_.empty()) return {};
    std::vector<Write> v = std::move(spare_.back());
    spare_.pop_back();
    return v;
}

void PrefsWriter::Hand(std::vector<Write>&& writes, uint64_t commit) {
    {
        std::lock_guard lock(m_);
        queue_.push_back({std::move(writes), commit, Clock::now()});
    }
    wake_.notify_one();
}

void PrefsWriter::WaitFor(uint64_t commit) {
    std::unique_lock lock(m_);
    // A failing disk must not hang the game at exit: the writer says when it is failing.
    done_.wait(lock, [&] { return durable_.load() >= commit || failing_; });
}

PrefsStats PrefsWriter::Stats() {
    std::lock_guard lock(m_);
    return stats_;
}

void PrefsWriter::DrainMessages() {
    if (!hasMessages_.load(std::memory_order_acquire)) return;
    std::vector<std::string> out;
    {
        std::lock_guard lock(m_);
        out.swap(messages_);
        hasMessages_ = false;
    }
    for (auto& line : out) Log::Error(line);
}

void PrefsWriter::Say(std::string line) {
    messages_.push_back(std::move(line));
    hasMessages_ = true;
}

void PrefsWriter::Run() {
    std::vector<Batch> work;
    int failures = 0;
    std::unique_lock lock(m_);
    auto ready = [&] { return stop_ || !queue_.empty(); };
    for (;;) {
        // After a failure this waits 200 ms, or less when a new batch arrives, then tries again
        // with the old work plus anything new. Once stop_ is set there is no pause.
        if (failures > 0 && !stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(200));
        } else if (unsynced_) {
            // With a one-second interval and a commit 0.3 s after the last sync, this sleeps up to
            // 0.7 s more and then syncs; a new batch ends the wait early.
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
            // `work` is kept across the `continue`, so later batches are appended behind it and
            // order holds. Once stop_ is set, the third failure in a row gives up; failures from
            // before the stop count too.
            if (!stop_ || failures < 3) continue;
            size_t lost = 0;
            for (auto& b : work) lost += b.writes.size();
            Say("prefs: " + std::to_string(lost) + " writes could not be saved: " + error);
        }
        durable_.store(work.back().commit);  // (after giving up: done with, if not saved)
        // Clearing keeps the capacity, so TakeSpare hands out memory that has already grown; at
        // most four vectors are held.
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

Clock::duration PrefsWriter::SyncInterval() const {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.syncSeconds));
}

// Must be called with m_ released: it takes the lock itself for the stats, and the checkpoint
// would otherwise block the main thread. In Full mode each commit has synced already, so only the
// timer and flag are reset.
void PrefsWriter::SyncDisk() {
    lastSync_ = Clock::now();
    unsynced_ = false;
    if (options_.sync == PrefsSync::Full) return;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    std::lock_guard lock(m_);
    ++stats_.diskSyncs;
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Say(std::string("prefs: syncing to disk failed: ") + sqlite3_errmsg(db_));
}

bool PrefsWriter::Commit(const std::vector<Batch>& work, std::string& error) {
    if (!upsert_) {
        error = "no prepared statement";
        return false;
    }
    // IMMEDIATE takes the write lock here, so waiting for another process happens before any row
    // is written.
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    // Batches run oldest first and each row replaces the one before it: 3 then 5 for one key
    // leaves 5. Repeating the whole set after a rollback therefore gives the same result.
    for (auto& b : work) {
        for (auto& w : b.writes) {
            // SQLITE_STATIC means SQLite makes no copy; the key and value stay alive in the map
            // and in `work` until the step is done.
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

}  // namespace engine::prefsstore
