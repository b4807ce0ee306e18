// Internal to the preference store: the SQLite file, opened, checked and read whole, or
// moved aside when it is not a store of ours.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/io/Prefs.h"

namespace engine::prefsstore {

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Prefs::Value, KeyHash, std::equal_to<>>;

constexpr const char* kFileName = "prefs.sqlite";

enum class OpenResult { Ok, NotAStore, CannotOpen, CannotWrite };

struct Opened {
    sqlite3* db = nullptr;
    ValueMap values;
    std::string error;
};

/// Opens the file, checks it and reads every row. A file whose content is not a whole store
/// of ours is NotAStore; trouble that says nothing about the content (locked by another copy
/// of the game, no permission, disk full) is CannotOpen, so a good store is never moved aside;
/// a store that may be read but not written (a read-only folder or file) is CannotWrite.
OpenResult OpenStore(const std::string& path, PrefsOptions options, Opened& out);

/// Reads every row of the store at `path` without writing anything (a read-only folder or
/// file); false with `error` when it cannot be read.
bool ReadStoreReadOnly(const std::string& path, ValueMap& values, std::string& error);

/// Moves `path` and its WAL companions aside under one stamp, so they still open together.
/// Returns the new name of the main file, or empty.
std::string MoveAside(const std::string& path);

/// Runs `sql`; false with `error` set when it fails.
bool Exec(sqlite3* db, const char* sql, std::string& error);

}  // namespace engine::prefsstore
