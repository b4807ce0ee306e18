// Reading a whole file with a limit checked before the read: a file that is not a regular
// file (a device, a pipe, a folder) or that is larger than the caller allows is refused
// without reading it, so /dev/zero or a 1 GB file costs nothing.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

enum class FileRead {
    Ok,
    Missing,     // cannot be opened
    NotRegular,  // a device, a pipe, a folder
    TooLarge,    // more than the limit
};

/// Reads the file at `path` into `out` when it is a regular file of at most `maxBytes`.
FileRead ReadFileCapped(const std::string& path, size_t maxBytes, std::string& out);

/// "cannot be opened", "is not a regular file", "is larger than 16 MB"... for messages.
std::string FileReadWhy(FileRead result, size_t maxBytes);

}  // namespace engine
