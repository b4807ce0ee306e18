// The preference store: typed reads with defaults, frame commits on the writer thread,
// reopening, bad files moved aside, and a process killed in the middle of a stream of writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kegloop-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir + "/prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) out.push_back(name);
        }
        return out;
    }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs SQL on the file directly, as another program (or a damaged disk) would.
    void Sql(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    std::string dir, file;
};

}  // namespace

TEST_F(PrefsTest, ReadsGiveTheDefaultUntilWrittenAndWritesReplaceValueAndType) {
    auto prefs = Prefs::Open(dir);
    ASSERT_TRUE(prefs->IsPersistent());
    EXPECT_FALSE(prefs->HasKey("Coin"));
    EXPECT_EQ(prefs->GetInt("Coin", 7), 7);
    EXPECT_EQ(prefs->GetFloat("PinProgress", 0.5f), 0.5f);
    EXPECT_EQ(prefs->GetString("Version", "0.0.1"), "0.0.1");

    prefs->SetInt("Coin", 40);
    EXPECT_TRUE(prefs->HasKey("Coin"));
    EXPECT_EQ(prefs->GetInt("Coin", 7), 40);
    // A key read as another type than it holds gives the default, not a conversion.
    EXPECT_EQ(prefs->GetFloat("Coin", -1), -1);
    EXPECT_EQ(prefs->GetString("Coin", "none"), "none");

    prefs->SetString("Coin", "many");
    EXPECT_EQ(prefs->GetInt("Coin", 7), 7);
    EXPECT_EQ(prefs->GetString("Coin"), "many");
}

TEST_F(PrefsTest, EveryValueSurvivesClosingAndReopening) {
    const std::string tricky = "it's \"quoted\"'); DROP TABLE prefs; -- \xE4\xB8\xAD\xE6\x96\x87";
    {
        auto prefs = Prefs::Open(dir);
        prefs->SetInt("max", INT32_MAX);
        prefs->SetInt("min", INT32_MIN);
        prefs->SetFloat("tenth", 0.1f);
        prefs->SetFloat("neg", -1234.5678f);
        prefs->SetString("empty", "");
        prefs->SetString("text", tricky);
        prefs->SetInt("changed", 1);
        prefs->SetFloat("progress", 0.3f);
        Log::Capture log;
        prefs->SetFloat("progress", std::nanf(""));  // SQLite would keep it as NULL
        EXPECT_TRUE(log.Contains("NaN"));
        EXPECT_EQ(prefs->GetFloat("progress"), 0.3f);
        prefs->CommitFrame();
        prefs->SetString("changed", "later frame");
        // No explicit flush: closing must save the frame still in hand.
    }
    auto prefs = Prefs::Open(dir);
    EXPECT_EQ(prefs->GetInt("max"), INT32_MAX);
    EXPECT_EQ(prefs->GetInt("min"), INT32_MIN);
    EXPECT_EQ(prefs->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(prefs->GetFloat("neg"), -1234.5678f);
    EXPECT_TRUE(prefs->HasKey("empty"));
    EXPECT_EQ(prefs->GetString("empty", "default"), "");
    EXPECT_EQ(prefs->GetString("text"), tricky);
    EXPECT_EQ(prefs->GetString("changed"), "later frame");
    EXPECT_EQ(prefs->GetInt("changed", -5), -5);
    EXPECT_EQ(prefs->GetFloat("progress"), 0.3f);
    EXPECT_EQ(prefs->Count(), 8u);
}

TEST_F(PrefsTest, AFramesWritesAreReadBackBeforeTheyAreCommitted) {
    auto prefs = Prefs::Open(dir);
    prefs->SetInt("Coin", 5);
    prefs->SetInt("Coin", prefs->GetInt("Coin") + 5);
    EXPECT_EQ(prefs->GetInt("Coin"), 10);
    EXPECT_EQ(prefs->DurableCommit(), 0u);

    uint64_t first = prefs->CommitFrame();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(prefs->CommitFrame(), 0u) << "a frame without writes commits nothing";
    prefs->SetInt("Coin", 10);
    EXPECT_EQ(prefs->CommitFrame(), 0u) << "writing the value a key already holds saves nothing";
    prefs->Flush();
    EXPECT_EQ(prefs->DurableCommit(), first);
    PrefsStats stats = prefs->Stats();
    EXPECT_EQ(stats.framesCommitted, 1u);
    EXPECT_EQ(stats.writesCommitted, 2u);
    EXPECT_EQ(stats.failedTransactions, 0u);
}

TEST_F(PrefsTest, CommitsReachTheDiskSoonAfterTheGameGoesQuiet) {
    auto prefs = Prefs::Open(dir, {.sync = PrefsSync::Normal, .syncSeconds = 0.02});
    prefs->SetInt("Coin", 1);
    prefs->Flush();
    // No further writes: the writer must still sync the last commit on its own.
    for (int i = 0; i < 200 && prefs->Stats().diskSyncs == 0; ++i) usleep(10000);
    EXPECT_GE(prefs->Stats().diskSyncs, 1u);
}

TEST_F(PrefsTest, ACommitThatFailsIsKeptAndRetriedAndFlushDoesNotHang) {
    auto prefs = Prefs::Open(dir, {.busyMilliseconds = 20});
    // Another copy of the game holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Log::Capture log;
    prefs->SetInt("Coin", 5);
    prefs->Flush();
    EXPECT_EQ(prefs->DurableCommit(), 0u);
    EXPECT_TRUE(log.Contains("saving failed, will retry"));
    EXPECT_GE(prefs->Stats().failedTransactions, 1u);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    for (int i = 0; i < 300 && prefs->DurableCommit() == 0; ++i) usleep(10000);
    EXPECT_EQ(prefs->DurableCommit(), 1u);
    prefs.reset();
    EXPECT_EQ(Prefs::Open(dir)->GetInt("Coin"), 5);
}

TEST_F(PrefsTest, AStoreLockedByAnotherCopyOfTheGameIsNotMovedAside) {
    {
        auto prefs = Prefs::Open(dir);
        prefs->SetInt("Coin", 8);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Log::Capture log;
        auto prefs = Prefs::Open(dir, {.busyMilliseconds = 20});
        EXPECT_FALSE(prefs->IsPersistent());
        EXPECT_TRUE(log.Contains("cannot use"));
    }
    EXPECT_TRUE(AsideFiles().empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Prefs::Open(dir)->GetInt("Coin"), 8);
}

TEST_F(PrefsTest, TheFileAndItsJournalAreReadableByTheOwnerOnly) {
    {
        std::ofstream(file) << "";
        chmod(file.c_str(), 0644);
        auto prefs = Prefs::Open(dir);
        prefs->SetInt("Coin", 1);
        prefs->Flush();
        for (std::string p : {file, file + "-wal"}) {
            struct stat st {};
            ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
        }
    }
}

TEST_F(PrefsTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshStoreWorks) {
    struct Case {
        const char* what;
        std::string contents;  // written as the file; empty: made with SQL below
        const char* sql;
    };
    const Case cases[] = {
        {"plain text", "this is not a database at all, just text that got here", nullptr},
        {"a damaged header", std::string("SQLite format 3\0", 16) + std::string(2000, '\x7f'), nullptr},
        {"a database of another shape", "", "CREATE TABLE prefs(a INTEGER);"},
        // Writes would pile up rows (reads take the oldest) or fail for ever.
        {"a table without a unique key", "", "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('Coin', 5);"},
        {"a STRICT table with an INT value", "", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INT) STRICT;"},
        {"a view", "", "CREATE TABLE t(key TEXT PRIMARY KEY, value); CREATE VIEW prefs AS SELECT * FROM t;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directory(dir);
        if (c.sql) Sql(c.sql);
        else std::ofstream(file, std::ios::binary) << c.contents;
        std::string before = Slurp(file);

        Log::Capture log;
        {
            auto prefs = Prefs::Open(dir);
            EXPECT_TRUE(prefs->IsPersistent());
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains("is not a valid store")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
            EXPECT_EQ(prefs->Count(), 0u);
            prefs->SetInt("Coin", 3);
        }
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(Slurp(dir + "/" + aside[0]) == before) << "the bad file is kept as it was";

        log.Clear();
        auto reopened = Prefs::Open(dir);
        EXPECT_EQ(reopened->GetInt("Coin"), 3);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(PrefsTest, AStoreReachedThroughALinkLeavesItsTargetsModeAlone) {
    std::string target = dir + "/elsewhere.sqlite";
    {
        auto prefs = Prefs::Open(dir);
        prefs->SetInt("Coin", 4);
    }
    fs::rename(file, target);
    chmod(target.c_str(), 0644);
    fs::create_symlink(target, file);
    {
        auto prefs = Prefs::Open(dir);
        EXPECT_TRUE(prefs->IsPersistent());
        EXPECT_EQ(prefs->GetInt("Coin"), 4);
        prefs->SetInt("Coin", 6);
    }
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the owner's choice for the file the link names";
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Prefs::Open(dir)->GetInt("Coin"), 6);
}

TEST_F(PrefsTest, AReadOnlyFolderStillGivesTheSavedProgressAndSaysNothingIsSaved) {
    {
        auto prefs = Prefs::Open(dir);
        prefs->SetInt("Coin", 12);
        prefs->SetString("LevelNormal", "7");
    }
    auto check = [&]() -> int {  // 0 when all is as it should be
        Log::Capture log;
        auto prefs = Prefs::Open(dir);
        int bad = 0;
        bad |= prefs->IsPersistent() ? 1 : 0;
        bad |= prefs->GetInt("Coin") == 12 ? 0 : 2;
        bad |= prefs->GetString("LevelNormal") == "7" ? 0 : 4;
        bad |= log.Contains("nothing new is saved") ? 0 : 8;
        prefs->SetInt("Coin", 13);  // played on in memory
        bad |= prefs->GetInt("Coin") == 13 ? 0 : 16;
        return bad;
    };
    if (geteuid() != 0) {
        chmod(dir.c_str(), 0500);
        chmod(file.c_str(), 0400);
        EXPECT_EQ(check(), 0);
        chmod(dir.c_str(), 0700);
    } else {
        // Root writes anywhere: the folder is read-only to an ordinary user, who runs the check.
        const uid_t nobody = 65534;
        ASSERT_EQ(chown(file.c_str(), nobody, nobody), 0);
        chmod(dir.c_str(), 0755);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(setgid(nobody) == 0 && setuid(nobody) == 0 ? check() : 99);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(Prefs::Open(dir)->GetInt("Coin"), 12) << "nothing was written";
}

TEST_F(PrefsTest, UnusableRowsReadAsAbsentAndTheRestLoads) {
    {
        auto prefs = Prefs::Open(dir);
        prefs->SetInt("good", 1);
    }
    Sql("INSERT INTO prefs VALUES('huge', 9000000000), ('blob', x'00ff'), ('null', NULL);");
    Log::Capture log;
    auto prefs = Prefs::Open(dir);
    EXPECT_EQ(prefs->GetInt("good"), 1);
    EXPECT_EQ(prefs->GetInt("huge", -1), -1);
    EXPECT_FALSE(prefs->HasKey("blob"));
    EXPECT_FALSE(prefs->HasKey("null"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(AsideFiles().empty()) << "a few odd rows do not cost the player the whole store";
}

TEST_F(PrefsTest, WithoutAUsableFolderTheStoreLivesInMemoryAndTheGameGoesOn) {
    std::ofstream(dir + "/plainfile") << "x";
    for (std::string where : {std::string(), dir + "/plainfile", dir + "/plainfile/sub"}) {
        SCOPED_TRACE(where);
        Log::Capture log;
        auto prefs = Prefs::Open(where);
        EXPECT_FALSE(prefs->IsPersistent());
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        prefs->SetInt("Coin", 9);
        EXPECT_EQ(prefs->GetInt("Coin"), 9);
        EXPECT_EQ(prefs->CommitFrame(), 0u);
        prefs->Flush();
    }
}

TEST_F(PrefsTest, DataDirComesFromTheCommandLineThenTheEnvironmentThenTheUsersFolder) {
    std::string fromEnv = dir + "/env/deeper";
    setenv("KEGLOOP_DATA_DIR", fromEnv.c_str(), 1);
    EXPECT_EQ(ResolveDataDir(dir + "/cli/"), dir + "/cli");
    EXPECT_EQ(ResolveDataDir(""), fromEnv);
    unsetenv("KEGLOOP_DATA_DIR");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
    EXPECT_EQ(ResolveDataDir(""), dir + "/xdg/kegloop/Kegloop");
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    struct stat st {};
    ASSERT_EQ(stat(fromEnv.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    Log::Capture log;
    std::ofstream(dir + "/file") << "x";
    EXPECT_EQ(ResolveDataDir(dir + "/file"), "");
    EXPECT_TRUE(log.Contains("is not a folder"));
}

TEST_F(PrefsTest, TheGamesStoreIsReachedStaticallyAndCommitsAtEndFrame) {
    Prefs::CloseMain();
    {
        Log::Capture log;
        Prefs::EndFrame();  // nothing open: nothing to do
        Prefs::Main().SetInt("early", 1);
        EXPECT_TRUE(log.Contains("before the store was opened"));
        EXPECT_FALSE(Prefs::Main().IsPersistent());
    }
    Prefs& prefs = Prefs::OpenMain(dir);
    EXPECT_EQ(&Prefs::Main(), &prefs);
    EXPECT_FALSE(prefs.HasKey("early"));
    prefs.SetInt("Coin", 12);
    Prefs::EndFrame();
    Prefs::CloseMain();
    EXPECT_FALSE(Prefs::HasMain());
    EXPECT_EQ(Prefs::OpenMain(dir).GetInt("Coin"), 12);
    Prefs::CloseMain();
}

// A child process writes a stream of frames and reports each commit the writer has made
// durable; it is killed mid-stream. Every reported commit must be in the store, each frame
// whole or absent, and SQLite must find the file sound.
TEST_F(PrefsTest, AProcessKilledMidStreamLeavesASoundStoreWithEveryDurableFrame) {
    constexpr int kKeysPerFrame = 8;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        alarm(30);  // never outlive a broken parent
        auto prefs = Prefs::Open(dir);
        uint64_t reported = 0;
        for (int frame = 1;; ++frame) {
            for (int k = 0; k < kKeysPerFrame; ++k)
                prefs->SetInt("f" + std::to_string(frame) + "_" + std::to_string(k), frame);
            prefs->SetInt("frame", frame);
            prefs->CommitFrame();
            uint64_t durable = prefs->DurableCommit();
            if (durable != reported) {
                reported = durable;
                if (write(fds[1], &durable, sizeof durable) != sizeof durable) _exit(2);
            }
            usleep(100);
        }
    }
    close(fds[1]);
    uint64_t durable = 0, got = 0;
    while (durable < 200 && read(fds[0], &got, sizeof got) == sizeof got) durable = got;
    ASSERT_GE(durable, 200u) << "the child stopped reporting";
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    while (read(fds[0], &got, sizeof got) == sizeof got) durable = got;
    close(fds[0]);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);

    Log::Capture log;
    auto prefs = Prefs::Open(dir);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    int last = prefs->GetInt("frame");
    EXPECT_GE(uint64_t(last), durable);
    EXPECT_EQ(prefs->Count(), size_t(last) * kKeysPerFrame + 1) << "no frame is saved in part";
    for (int frame = 1; frame <= last; ++frame)
        for (int k = 0; k < kKeysPerFrame; ++k)
            ASSERT_EQ(prefs->GetInt("f" + std::to_string(frame) + "_" + std::to_string(k), -1), frame);
}
