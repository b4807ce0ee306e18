// The memory store every read comes from; with a file, each frame's writes are handed to
// the writer thread (PrefsWriter.h), which owns the SQLite connection.
#include "engine/io/Prefs.h"

#include <sys/stat.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/PrefsFile.h"
#include "engine/io/PrefsWriter.h"

namespace engine {

using namespace prefsstore;

// writer is declared last so that it is destroyed first, while values, whose keys the queued
// writes point to, still exists.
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

// Does not return null: when the file cannot be used, the result is a store that works in memory.
// A file that is not a store is moved aside and opening is tried once more; one that can be read
// but not written supplies its values without a writer.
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
            // Drops what the first attempt left behind. If MoveAside failed instead, r stays
            // NotAStore and the memory store below is used.
            opened = {};
            r = OpenStore(path, options, opened);
        }
    }
    if (r != OpenResult::Ok) {
        // Saved progress that can still be read is played with, though nothing new is saved.
        std::string readError;
        ValueMap saved;
        struct stat st {};
        // The file must already exist, as without one there is no progress to read.
        if (r == OpenResult::CannotWrite && ::stat(path.c_str(), &st) == 0 && ReadStoreReadOnly(path, saved, readError)) {
            Log::Error("prefs: cannot write ", path, " (", opened.error, "); the saved progress is read, but "
                       "nothing new is saved. Make the folder writable, or pick another with --data-dir DIR");
            auto impl = std::make_unique<Impl>();
            impl->values = std::move(saved);
            return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
        }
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

// A key stored with another type yields def, just like a missing one; nothing is converted. After
// SetFloat(k, 2), GetInt(k, 7) gives 7 although HasKey(k) is true.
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

// The view points into the stored string, so use it before that key is set again; GetString makes
// a copy. When no string is found the view is def's own and lives as long as its buffer.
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
        // Type and value are both compared: saving the same int twice queues one write, but an int
        // 5 over a float 5 counts as a change.
        if (it->second == value) return;  // nothing new to save
        it->second = value;
    }
    // The write holds the address of the key inside values, so an entry must not be erased or
    // moved while its write may be queued.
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

// Hands the frame's writes over as one batch and returns its number, or 0 when there was nothing
// to hand over. Numbers count batches, not frames: writes in frames 1 and 3 get commits 1 and 2.
uint64_t Prefs::CommitFrame() {
    PrefsWriter* w = impl_->writer.get();
    if (!w) return 0;
    // Comes before the empty check, so that messages are drained in frames without writes too.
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
    // Waits for lastCommit and not for CommitFrame's result, which is 0 when this frame wrote
    // nothing although earlier batches may still be queued.
    w->WaitFor(impl_->lastCommit);
    w->DrainMessages();
}

// Without a writer lastCommit stays 0, so this returns 0.
uint64_t Prefs::DurableCommit() const { return impl_->writer ? impl_->writer->Durable() : impl_->lastCommit; }

PrefsStats Prefs::Stats() const { return impl_->writer ? impl_->writer->Stats() : PrefsStats{}; }

// The game's one store ---------------------------------------------------------------------

namespace {
std::unique_ptr<Prefs> gMain;
}

Prefs& Prefs::OpenMain(const std::string& dataDir, PrefsOptions options) {
    // Closed first, so the old store has committed and joined its writer before the same file is
    // opened again. References from an earlier Main() are invalid afterwards.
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
        // A later OpenMain replaces this fallback, and what was set in it is lost.
        gMain = InMemory();
    }
    return *gMain;
}

void Prefs::EndFrame() {
    // Tests gMain instead of calling Main(), which would make a store and log a warning.
    if (gMain) gMain->CommitFrame();
}

}  // namespace engine
