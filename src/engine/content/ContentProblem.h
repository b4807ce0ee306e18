// What the content loader reports: one problem = the file, the JSON pointer inside it and
// what was expected there. Every load error and every check-content line is one of these.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ContentProblem {
    std::string file;     // as people find it: "content/levels/normal/001.json"
    std::string pointer;  // JSON pointer ("/children/0/components/1/mass"); "" is the whole file
    std::string message;  // what is wrong and what was expected
    /// "file: /pointer: message" (the pointer shown as "/" for the whole file).
    std::string Text() const;
};

using ContentProblems = std::vector<ContentProblem>;

/// Appends one key or index to a JSON pointer, escaping '~' and '/'.
std::string JsonPointerAppend(const std::string& pointer, const std::string& key);
std::string JsonPointerAppend(const std::string& pointer, size_t index);

}  // namespace engine
