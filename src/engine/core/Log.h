// Plain-text log lines to stderr (and a file when asked). The game's behaviour includes exact
// log lines, so tests capture them: a `Log::Capture` in scope records every line written.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    template <typename... A> static void Info(const A&... a) { Write(LogLevel::Info, Join(a...)); }
    template <typename... A> static void Warning(const A&... a) { Write(LogLevel::Warning, Join(a...)); }
    template <typename... A> static void Error(const A&... a) { Write(LogLevel::Error, Join(a...)); }

    static void Write(LogLevel level, std::string_view line);
    /// Also appends every line to `path` (empty closes the file).
    static bool OpenFile(const std::string& path);
    /// Lines below this level are not written to stderr (captures still see them).
    static void SetStderrLevel(LogLevel level);

    struct Line {
        LogLevel level;
        std::string text;
    };

    /// Records every line written while it lives; captures nest.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& Lines() const { return lines_; }
        /// True when some line contains `text`.
        bool Contains(std::string_view text) const;
        /// How many lines contain `text`.
        int Count(std::string_view text) const;
        int Count(LogLevel level) const;
        void Clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<Line> lines_;
        Capture* previous_ = nullptr;
    };

    template <typename... A> static std::string Join(const A&... a) {
        if constexpr (sizeof...(A) == 1 && (std::is_convertible_v<A, std::string_view> && ...)) {
            return std::string(std::string_view(a...));
        } else {
            std::ostringstream s;
            (s << ... << a);
            return s.str();
        }
    }
};

}  // namespace engine
