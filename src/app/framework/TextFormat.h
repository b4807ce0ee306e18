#pragma once

#include <initializer_list>
#include <string>

namespace kegloop {

/// `format` with "{0}", "{1}"... replaced by the arguments in order. Texts come from content
/// (so that localization can swap them), numbers from the code.
inline std::string FormatText(const std::string& format, std::initializer_list<std::string> args) {
    std::string out = format;
    int i = 0;
    for (const std::string& a : args) {
        std::string key = "{" + std::to_string(i++) + "}";
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + a.size()))
            out.replace(at, key.size(), a);
    }
    return out;
}

}  // namespace kegloop
