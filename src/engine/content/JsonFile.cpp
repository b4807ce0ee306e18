/*
 * Turns the text of a content file into a JSON value, or a failure into one ContentProblem.
 * ReadJsonFile loads the text under a size cap and hands it to ParseJson, which checks size and
 * nesting before parsing. The normal parse does not say where it failed, so failing text is parsed
 * once more with a tracker that follows the position as a JSON pointer. The pointer and kind
 * helpers used in messages are here too.
 */
#include "engine/content/JsonFile.h"

#include <algorithm>
#include <vector>

#include "engine/core/FileRead.h"

namespace engine {

namespace {
const char* const kTooLarge = "the file is larger than 16 MB; content files are small JSON documents";
}

std::string ContentProblem::Text() const {
    return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + message;
}

std::string JsonPointerAppend(const std::string& pointer, const std::string& key) {
    std::string out = pointer;
    out += '/';
    // One pass over the key, so the '~' of an escape just written is not escaped again: "a/b~c"
    // becomes "/a~1b~0c".
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string JsonPointerAppend(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

const char* JsonKind(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::string: return "a string";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

namespace {

// Follows the parse to know the JSON pointer of the value being read when it fails.
class PointerTracker final : public nlohmann::json_sax<Json> {
public:
    std::string pointer;
    std::string error;
    size_t position = 0;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    // A container does not count towards its parent's index until it ends, so while it is open
    // that index is still its own. In [1, {"a": ?}] the error is placed at "/1/a".
    bool start_object(std::size_t) override { stack_.push_back({false, 0, {}, false}); return true; }
    bool key(string_t& k) override {
        stack_.back().key = k;
        stack_.back().haveKey = true;
        return true;
    }
    // The pop comes first, so that Value counts the finished container in its parent.
    bool end_object() override { stack_.pop_back(); return Value(); }
    bool start_array(std::size_t) override { stack_.push_back({true, 0, {}, false}); return true; }
    bool end_array() override { stack_.pop_back(); return Value(); }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
        position = pos;
        error = ex.what();
        // Goes from the outermost container inwards. An object whose first key is not read yet
        // adds nothing. A key stays until the next one replaces it, so a comma missing after "a"
        // is reported at "/a".
        for (const Frame& f : stack_) {
            if (f.array) pointer = JsonPointerAppend(pointer, f.index);
            else if (f.haveKey) pointer = JsonPointerAppend(pointer, f.key);
        }
        return false;
    }

private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
        bool haveKey;
    };
    bool Value() {
        if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
        return true;
    }
    std::vector<Frame> stack_;
};

// The deepest nesting of [ and { outside strings and comments.
int NestingDepth(std::string_view t) {
    // A flat scan that also works on invalid text. Closed brackets no longer count: [[1], [2]] has
    // depth 2.
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '"') {
            // A backslash skips the character after it, so \" does not end the string. The loop
            // stops on the closing quote and the outer loop steps past it.
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
            while (i < t.size() && t[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            size_t end = t.find("*/", i + 2);
            // An unclosed comment ends the scan; otherwise `i` lands on the closing '/'.
            i = end == std::string_view::npos ? t.size() : end + 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool ParseJson(std::string_view text, const std::string& shownName, Json& out, ContentProblem& problem) {
    if (text.size() > kMaxContentFileBytes) {
        problem = {shownName, "", kTooLarge};
        return false;
    }
    if (NestingDepth(text) > kMaxJsonDepth) {
        problem = {shownName, "", "lists and objects are nested more than " + std::to_string(kMaxJsonDepth) + " deep"};
        return false;
    }
    // Without exceptions a failed parse returns a discarded value, which carries no reason.
    out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (!out.is_discarded()) return true;
    PointerTracker tracker;
    // Comments are ignored here as in the first parse; otherwise the tracker would stop at the
    // first comment and not at the real error.
    Json::sax_parse(text.begin(), text.end(), &tracker, nlohmann::detail::input_format_t::json, true, true);
    std::string what = tracker.error;
    // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." -> from "parse error"
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    if (what.empty()) what = "parse error";
    problem = {shownName, tracker.pointer, "not valid JSON (comments are allowed): " + what};
    // Callers get null in place of the discarded value. The size and nesting failures above return
    // before `out` is touched.
    out = Json();
    return false;
}

bool ReadJsonFile(const std::string& path, const std::string& shownName, Json& out, ContentProblem& problem) {
    std::string text;
    // `path` is only used to open the file; problems name it by `shownName`. On these read
    // failures `out` is left as it was.
    switch (ReadFileCapped(path, kMaxContentFileBytes, text)) {
        case FileRead::Ok: return ParseJson(text, shownName, out, problem);
        case FileRead::Missing: problem = {shownName, "", "cannot open the file (expected a readable JSON file)"}; break;
        case FileRead::NotRegular: problem = {shownName, "", "not a regular file (expected a JSON file)"}; break;
        case FileRead::TooLarge: problem = {shownName, "", kTooLarge}; break;
    }
    return false;
}

}  // namespace engine
