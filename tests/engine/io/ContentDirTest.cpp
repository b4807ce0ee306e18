// The content folder is found by --content-dir, then $KEGLOOP_CONTENT_DIR, then beside the
// executable (an install's ../share/kegloop, a build tree's link); a folder asked for by
// name is the only one tried, and every place looked at is named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/ContentDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Tree {
    fs::path root = fs::temp_directory_path() / ("kegloop-contentdir-" + std::to_string(::getpid()));
    Tree() { fs::create_directories(root); }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string Content(const std::string& rel) {
        fs::path d = root / rel;
        fs::create_directories(d / "scenes");
        std::ofstream(d / "scenes" / "main.json") << "{}";
        return fs::weakly_canonical(d).string();
    }
    std::string Dir(const std::string& rel) {
        fs::create_directories(root / rel);
        return (root / rel).string();
    }
};

struct EnvVar {
    explicit EnvVar(const char* value) {
        if (value) setenv("KEGLOOP_CONTENT_DIR", value, 1);
        else unsetenv("KEGLOOP_CONTENT_DIR");
    }
    ~EnvVar() { unsetenv("KEGLOOP_CONTENT_DIR"); }
};

}  // namespace

TEST(ContentDir, TheFlagThenTheVariableThenBesideTheExecutable) {
    Tree t;
    std::string installed = t.Content("prefix/share/kegloop");
    std::string bin = t.Dir("prefix/bin");
    std::string other = t.Content("elsewhere");
    {
        EnvVar none(nullptr);
        EXPECT_EQ(FindContentDir("", bin).dir, installed);
        EXPECT_EQ(FindContentDir(other, bin).dir, other);
    }
    {
        EnvVar env(other.c_str());
        EXPECT_EQ(FindContentDir("", bin).dir, other);
        EXPECT_EQ(FindContentDir(installed, bin).dir, installed);  // the flag wins
    }
    // A build tree: the link beside the binary.
    std::string source = t.Content("checkout/content");
    std::string build = t.Dir("moved-build");
    fs::create_directory_symlink(source, fs::path(build) / "content");
    EnvVar none(nullptr);
    EXPECT_EQ(FindContentDir("", build).dir, source);
}

TEST(ContentDir, AFolderAskedForByNameIsTheOnlyOneTriedAndEveryPlaceLookedAtIsNamed) {
    Tree t;
    t.Content("prefix/share/kegloop");
    std::string bin = t.Dir("prefix/bin");
    std::string empty = t.Dir("empty");
    {
        EnvVar none(nullptr);
        ContentDirSearch s = FindContentDir(empty, bin);
        EXPECT_TRUE(s.dir.empty());
        ASSERT_EQ(s.looked.size(), 1u);
        EXPECT_NE(s.Where().find("empty (--content-dir)"), std::string::npos) << s.Where();
    }
    {
        EnvVar env((t.root / "missing").c_str());
        ContentDirSearch s = FindContentDir("", bin);
        EXPECT_TRUE(s.dir.empty());
        EXPECT_NE(s.Where().find("missing (KEGLOOP_CONTENT_DIR)"), std::string::npos) << s.Where();
    }
    EnvVar none(nullptr);
    std::string lonely = t.Dir("lonely/bin");
    ContentDirSearch s = FindContentDir("", lonely);
    EXPECT_TRUE(s.dir.empty());
    EXPECT_GE(s.looked.size(), 2u);
    EXPECT_NE(s.Where().find("lonely/share/kegloop (installed beside the executable)"), std::string::npos) << s.Where();
}
