// Stored preferences: string keys holding a 32-bit int, a 32-bit float or a string.
//
// Reads are served from memory and never fail (every read names its default). Writes update
// memory at once, so a read later in the same frame sees them, and are queued; `EndFrame`
// hands the frame's writes to a writer thread that owns the SQLite connection and commits
// them as one transaction (WAL), so the main thread never waits on the disk. A killed
// process loses at most the frame or two not yet committed; WAL keeps the file whole. The
// disk itself is synced about once a second (an fsync per frame costs ~0.5 ms here), so a
// power cut can take the last second. Closing flushes and joins.
//
// The file is `prefs.sqlite` in the data directory, readable by its owner only. A file that
// is not a valid store is moved aside as `prefs.sqlite.corrupt-<time>` (logged as an error)
// and a fresh store starts; when no file can be used at all the store lives in memory.
//
// Everything here runs on the main thread except the writer, which sees only the batches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// How hard a commit waits for the disk.
enum class PrefsSync {
    Normal,  // a commit is in the OS when it returns (survives a killed game); the disk is
             // synced every `syncSeconds` (bounds what a power cut can take)
    Full,    // a commit is on the disk when it returns (an fsync per frame: ~0.5 ms here)
};

struct PrefsOptions {
    PrefsSync sync = PrefsSync::Normal;
    double syncSeconds = 1.0;
    int busyMilliseconds = 2000;  // how long the writer waits for another copy of the game's lock
};

/// What the writer has done so far (for benchmarks and diagnostics).
struct PrefsStats {
    uint64_t framesCommitted = 0;   // frames with writes that are now durable
    uint64_t transactions = 0;      // one transaction may hold several frames
    uint64_t writesCommitted = 0;
    uint64_t failedTransactions = 0;
    uint64_t diskSyncs = 0;           // periodic syncs (checkpoints) in Normal mode
    double totalCommitLatencyUs = 0;  // sum over frames of (durable - frame end)
    double maxCommitLatencyUs = 0;
};

class Prefs {
public:
    using Value = std::variant<int32_t, float, std::string>;

    // The game's one store ---------------------------------------------------------------
    /// Opens `dataDir`/prefs.sqlite as the store the game uses (empty dir: memory only).
    /// Closes the previous one first. Never fails: problems are logged and fall back.
    static Prefs& OpenMain(const std::string& dataDir, PrefsOptions options = {});
    /// A fresh store in memory as the game's store (tests that need no disk).
    static Prefs& OpenMainInMemory();
    /// Flushes, joins the writer and drops the game's store.
    static void CloseMain();
    /// The game's store; when none is open, a memory store is made (logged once).
    static Prefs& Main();
    static bool HasMain();
    /// Call once after every frame: commits the frame's writes of the game's store.
    static void EndFrame();

    // One store --------------------------------------------------------------------------
    /// Opens (or makes) `dataDir`/prefs.sqlite. Never null.
    static std::unique_ptr<Prefs> Open(const std::string& dataDir, PrefsOptions options = {});
    /// A store that keeps nothing past its own life.
    static std::unique_ptr<Prefs> InMemory();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The stored value, or `def` when the key is absent or holds another type.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    /// Like GetString without a copy; `def` is returned as given. Valid until the next write.
    std::string_view PeekString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;
    /// The stored value of any type, or null.
    const Value* Find(std::string_view key) const;

    /// Replace the value (and its type); visible to reads at once, durable after EndFrame.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// Hands this frame's writes to the writer. Returns the frame's commit number, or 0
    /// when it wrote nothing.
    uint64_t CommitFrame();
    /// CommitFrame, then waits until everything handed over is durable (or has failed).
    void Flush();
    /// The last commit number that is durable.
    uint64_t DurableCommit() const;

    /// False for a memory store (also after a fallback from a bad file).
    bool IsPersistent() const;
    /// The file behind the store, or empty.
    const std::string& Path() const;
    size_t Count() const;
    PrefsStats Stats() const;

    struct Impl;

private:
    explicit Prefs(std::unique_ptr<Impl> impl);
    void Set(std::string_view key, Value value);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
