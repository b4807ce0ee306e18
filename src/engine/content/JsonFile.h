// Content files are JSON with // and /* */ comments. A file that is not valid JSON reports
// the line and column, and the JSON pointer of the value being read when the parser
// stopped, so a missing comma deep inside a level is found at once.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/ContentProblem.h"

namespace engine {

using Json = nlohmann::json;

/// Largest content file read (a level is a few kilobytes; this only stops runaway input).
inline constexpr size_t kMaxContentFileBytes = 16u << 20;
/// Deepest nesting of lists and objects read (copies of JSON values recurse).
inline constexpr int kMaxJsonDepth = 256;

/// Parses `text`; on failure fills `problem` (file = `shownName`) and returns false.
bool ParseJson(std::string_view text, const std::string& shownName, Json& out, ContentProblem& problem);
/// Reads and parses the file at `path` (a file system path).
bool ReadJsonFile(const std::string& path, const std::string& shownName, Json& out, ContentProblem& problem);

/// "a string", "a number", "a list"... for messages.
const char* JsonKind(const Json& v);

}  // namespace engine
