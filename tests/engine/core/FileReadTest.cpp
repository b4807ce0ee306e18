// Whole-file reads check what the file is and how large before reading: a device, a pipe
// or a huge file is refused at once instead of being read without end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileRead.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(FileRead, RefusesWhatIsNotASmallRegularFileBeforeReadingIt) {
    fs::path dir = fs::temp_directory_path() / ("kegloop-fileread-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "small.json") << "{\"a\": 1}";
    std::ofstream(dir / "at-limit.txt") << std::string(64, 'x');
    { std::ofstream(dir / "huge.json"); }
    fs::resize_file(dir / "huge.json", uintmax_t(1) << 30);  // sparse: no disk, no read
    fs::create_symlink("/dev/zero", dir / "zero.json");
    struct Case {
        const char* what;
        fs::path path;
        FileRead want;
        const char* text;
    } cases[] = {
        {"a small file", dir / "small.json", FileRead::Ok, "{\"a\": 1}"},
        {"exactly the limit", dir / "at-limit.txt", FileRead::Ok, nullptr},
        {"a 1 GB file", dir / "huge.json", FileRead::TooLarge, ""},
        {"a device", "/dev/zero", FileRead::NotRegular, ""},
        {"a link to a device", dir / "zero.json", FileRead::NotRegular, ""},
        {"a folder", dir, FileRead::NotRegular, ""},
        {"nothing there", dir / "none.json", FileRead::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = "stale";
        EXPECT_EQ(ReadFileCapped(c.path.string(), 64, out), c.want);
        if (c.text) EXPECT_EQ(out, c.text);
        else EXPECT_EQ(out.size(), 64u);
    }
    EXPECT_EQ(FileReadWhy(FileRead::TooLarge, 16u << 20), "is larger than 16 MB");
    EXPECT_EQ(FileReadWhy(FileRead::NotRegular, 1), "is not a regular file");
    fs::remove_all(dir);
}
