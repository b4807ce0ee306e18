/*
 * Turns a path into a checked SQLite connection plus a map of its rows, or into a reason why not.
 * OpenStore goes from file permissions through the integrity check, table layout and rows, and
 * changes the database only after those pass. ReadStoreReadOnly reuses the layout and row checks
 * for a store that cannot be written, and MoveAside renames a rejected file with its companions.
 * Connection, rows and error text travel in one Opened, which OpenStore expects fresh. When it
 * fails, the connection is null again but rows already read may remain, so callers must go by the
 * result.
 */
#include "engine/io/PrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace engine::prefsstore {

namespace {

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

// Makes the file (and tightens an existing one) so only its owner can read it. SQLite gives
// its WAL and shared-memory files the mode of the database file. Returns 0 or the errno.
int PrepareFile(const std::string& path, std::string& error) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // A store kept elsewhere through a link: its target's mode is the owner's choice.
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            int e = errno;
            error = std::string("cannot open through the link: ") + std::strerror(e);
            return e;
        }
        ::close(fd);
        return 0;
    }
    // The mode given here counts only when the file is created; an existing file keeps its own
    // until the fchmod below. A directory at this path fails with EISDIR, which OpenStore reports
    // as NotAStore.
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

// A pragma that answers one text row; empty on failure.
std::string PragmaText(sqlite3* db, const char* sql, std::string& error) {
    // Only the first column of the first row is read. A query with no rows takes the error branch,
    // while a NULL gives an empty string without an error. The text belongs to the statement, so
    // it is copied before the finalize.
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

// The table is the one we make: a real table of two columns, `key` its whole primary key,
// `value` without a declared type (every int, float and text kept as given), not STRICT.
// Anything else takes writes wrongly (no unique key: rows pile up, reads find the oldest)
// or refuses them (a view, a typed STRICT column).
bool SchemaIsOurs(sqlite3* db, std::string& error) {
    std::string type = PragmaText(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", error);
    if (type != "table") {
        error = "\"prefs\" is a " + (type.empty() ? std::string("missing table") : type) + ", not a table";
        return false;
    }
    if (PragmaText(db, "SELECT strict FROM pragma_table_list WHERE name = 'prefs'", error) == "1") {
        error = "the prefs table is STRICT";
        return false;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1, &st, nullptr) != SQLITE_OK) {
        error = std::string("reading the table's columns: ") + sqlite3_errmsg(db);
        return false;
    }
    int columns = 0;
    bool keyOk = false, valueOk = false;
    // For our own table the rows are key, TEXT, 1 and value, no type, 0. `pk` is the column's
    // place in the primary key, so a key over both columns gives `value` a 2 and is rejected; a
    // third column fails the count.
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++columns;
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        std::string name = text(0), declared = text(1);
        int pk = sqlite3_column_int(st, 2);
        if (name == "key") keyOk = pk == 1 && (declared == "TEXT" || declared == "text");
        else if (name == "value") valueOk = pk == 0 && declared.empty();
    }
    sqlite3_finalize(st);
    if (columns != 2 || !keyOk || !valueOk) {
        error = "the prefs table is not (key TEXT PRIMARY KEY, value)";
        return false;
    }
    return true;
}

// All rows or none: a failure partway clears the map, so a half-read store is not taken for a
// whole one. Single rows of an unusable type or range are skipped and left in the file.
bool ReadRows(Opened& out) {
    int rc;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(out.db, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        out.error = std::string("reading rows: ") + sqlite3_errmsg(out.db);
        return false;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) continue;
        // The length comes from SQLite, so a zero byte inside a key does not cut it short; text
        // values below are read the same way.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(st, 1);
                // 2147483648 is one past INT32_MAX and would not survive the cast below. The
                // `continue` acts on the row loop, not on the switch.
                if (v < INT32_MIN || v > INT32_MAX) {
                    Log::Error("prefs: \"", key, "\" holds ", v, ", outside 32 bits; it reads as absent");
                    continue;
                }
                out.values.emplace(std::move(key), int32_t(v));
                break;
            }
            // The untyped column keeps a stored 2.0 as FLOAT, so it comes back as a float and not
            // an int. The writer widened it from float to double, so narrowing restores the same
            // value.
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

bool ReadStoreReadOnly(const std::string& path, ValueMap& values, std::string& error) {
    // A WAL store in a folder we cannot write: read-only opening needs its -shm; after a clean
    // exit there is none and the main file holds everything, which immutable mode reads.
    for (const std::string& uri : {"file:" + path + "?mode=ro", "file:" + path + "?immutable=1"}) {
        // A new Opened for each attempt keeps rows and errors of the first try out of the second.
        // Immutable mode ignores any WAL and takes no locks, so it comes only after the ordinary
        // read-only open has failed. `values` is touched only on success.
        Opened o;
        if (sqlite3_open_v2(uri.c_str(), &o.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
                SQLITE_OK &&
            PragmaText(o.db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", o.error) == "1" &&
            SchemaIsOurs(o.db, o.error) && ReadRows(o)) {
            sqlite3_close(o.db);
            values = std::move(o.values);
            return true;
        }
        error = o.error.empty() && o.db ? sqlite3_errmsg(o.db) : o.error;
        sqlite3_close(o.db);
    }
    return false;
}

std::string MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + LocalStamp();
    std::string aside = base;
    // When the stamp is already taken the names run base, base-1, base-2. The -wal name is tested
    // as well, since SQLite pairs a WAL with its database by name and could join a leftover one to
    // this file.
    for (int n = 1; Exists(aside) || Exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
    // The main file goes first: if that fails, the companions have not moved and still match it.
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

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = std::string(sql) + ": " + (msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

OpenResult OpenStore(const std::string& path, PrefsOptions options, Opened& out) {
    if (int e = PrepareFile(path, out.error))
        return e == EISDIR ? OpenResult::NotAStore
               : e == EACCES || e == EPERM || e == EROFS ? OpenResult::CannotWrite
                                                          : OpenResult::CannotOpen;
    // No create flag is needed, as PrepareFile has made the file. SQLite takes a zero-byte file as
    // an empty database, which is how a new store passes the checks below.
    int rc = sqlite3_open_v2(path.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        out.error = out.db ? sqlite3_errmsg(out.db) : sqlite3_errstr(rc);
        sqlite3_close(out.db);
        out.db = nullptr;
        return rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY || rc == SQLITE_PERM ? OpenResult::CannotWrite
                                                                                 : OpenResult::CannotOpen;
    }
    sqlite3_busy_timeout(out.db, options.busyMilliseconds);  // only the writer waits
    // `r` is the verdict when the last SQLite error says nothing more exact. A quick_check stopped
    // by another process's lock leaves SQLITE_BUSY, so NotAStore becomes CannotOpen and the
    // content is not blamed. The code has to be read before the close, which frees the connection.
    auto fail = [&](OpenResult r) {
        switch (sqlite3_errcode(out.db)) {
            case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_IOERR: case SQLITE_NOMEM: case SQLITE_FULL:
                r = OpenResult::CannotOpen;
                break;
            case SQLITE_CANTOPEN: case SQLITE_READONLY: case SQLITE_PERM:
                r = OpenResult::CannotWrite;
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
    // "0" is a sound file without the table, which is made further down; empty means the query
    // itself failed.
    if (tables.empty()) return fail(OpenResult::NotAStore);
    if (tables != "0" && !SchemaIsOurs(out.db, out.error)) {
        sqlite3_close(out.db);  // the file is sound; its table is not ours
        out.db = nullptr;
        return OpenResult::NotAStore;
    }
    if (tables != "0" && !ReadRows(out)) return fail(OpenResult::NotAStore);

    std::string mode = PragmaText(out.db, "PRAGMA journal_mode=WAL", out.error);
    if (mode != "wal") {
        if (out.error.empty()) out.error = "journal mode stays " + mode;
        return fail(OpenResult::NotAStore);
    }
    // This setting belongs to the connection and is not stored in the file, so it is set at every
    // open.
    const char* sync = options.sync == PrefsSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (!Exec(out.db, sync, out.error)) return fail(OpenResult::NotAStore);
    if (!Exec(out.db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
              out.error))
        return fail(OpenResult::NotAStore);
    return OpenResult::Ok;
}

}  // namespace engine::prefsstore
