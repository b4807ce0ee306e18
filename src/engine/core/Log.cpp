/*
 * Sends a log line to up to three places: the innermost capture, stderr and an optional file.
 * These sinks are file-wide globals, and Write feeds them under one lock, so lines from several
 * threads don't interleave. Captures form a stack through previous_, so they must be destroyed in
 * the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
Log::Capture* gCapture = nullptr;
FILE* gFile = nullptr;
LogLevel gStderrLevel = LogLevel::Info;
// Worker threads (the prefs writer, sound preloading) log too. Constant-initialized, so it
// outlives every other static.
std::mutex gLock;

const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard<std::mutex> hold(gLock);
    if (gCapture) gCapture->lines_.push_back({level, std::string(line)});
    if (level >= gStderrLevel) {
        // A string_view need not end in a null character, so its length is passed as the precision
        // of %.*s.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
    }
    if (gFile) {
        std::fprintf(gFile, "%s%.*s\n", Prefix(level), int(line.size()), line.data());
        std::fflush(gFile);
    }
}

bool Log::OpenFile(const std::string& path) {
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
    if (path.empty()) return true;
    gFile = std::fopen(path.c_str(), "a");
    if (!gFile) {
        // gFile is already null here, so the error reaches stderr and the current capture but no
        // file.
        Error("Log: cannot open log file ", path);
        return false;
    }
    return true;
}

void Log::SetStderrLevel(LogLevel level) { gStderrLevel = level; }

Log::Capture::Capture() : previous_(gCapture) { gCapture = this; }
Log::Capture::~Capture() { gCapture = previous_; }

bool Log::Capture::Contains(std::string_view text) const { return Count(text) > 0; }

int Log::Capture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_) n += l.text.find(text) != std::string::npos;
    return n;
}

int Log::Capture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace engine
