/*
 * Reads a whole file into memory under a size limit and words the outcome for messages. The type
 * and size are checked before the file is opened, and the size is checked again on the bytes read,
 * since the file can change in between.
 */
#include "engine/core/FileRead.h"

#include <filesystem>
#include <fstream>

namespace engine {

FileRead ReadFileCapped(const std::string& path, size_t maxBytes, std::string& out) {
    out.clear();
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);  // follows links: a link to /dev/zero is a device
    if (ec || !std::filesystem::exists(status)) return FileRead::Missing;
    if (!std::filesystem::is_regular_file(status)) return FileRead::NotRegular;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return FileRead::Missing;
    if (size > maxBytes) return FileRead::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileRead::Missing;
    // The file may have grown since: read one byte past the limit at most.
    out.resize(size_t(size) + 1);
    // For a 10-byte file this asks for 11 and gets 10; the short read puts the stream in a failed
    // state, so the loop below is skipped.
    in.read(out.data(), std::streamsize(out.size()));
    out.resize(size_t(in.gcount()));
    while (out.size() <= maxBytes && in) {
        char chunk[4096];
        in.read(chunk, sizeof chunk);
        out.append(chunk, size_t(in.gcount()));
    }
    if (out.size() > maxBytes) {
        out.clear();
        return FileRead::TooLarge;
    }
    return FileRead::Ok;
}

std::string FileReadWhy(FileRead result, size_t maxBytes) {
    switch (result) {
        case FileRead::Ok: return "was read";
        case FileRead::Missing: return "cannot be opened";
        case FileRead::NotRegular: return "is not a regular file";
        case FileRead::TooLarge: break;
    }
    // Only whole megabytes are shortened: 16777216 gives "16 MB", 1500000 stays in bytes.
    if (maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0) return "is larger than " + std::to_string(maxBytes >> 20) + " MB";
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace engine
