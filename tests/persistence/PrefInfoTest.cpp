// The typed preference accessors: defaults of a fresh store, the rules of the operations
// with logic (stars only grow, skipped-then-won, level stats, chapters), the spelling of
// built keys, and date-times.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "persistence/PrefKeys.h"

using namespace kegloop;
using engine::Prefs;

namespace {

// Checks the preference accessors against the raw keys they leave in the main store. The fixture
// opens an in-memory store, then wakes a PrefInfo1 component in a scene; its member functions and
// the static PrefInfo functions both work on whichever main store is open. Tests therefore write
// through one side and read through the other, and some open a new main store for a case while
// keeping the same component. The table tests list a stored state, an operation and the expected
// result.
constexpr GameMode kModes[] = {GameMode::Normal, GameMode::Challenge, GameMode::Time, GameMode::Limit};

class PrefInfoTest : public ::testing::Test {
protected:
    // The store has to be open before the component is added, because its waking writes Skin0 to
    // the main store.
    void SetUp() override {
        store = &Prefs::OpenMainInMemory();
        prefs = scene.CreateNode("Prefs")->AddComponent<PrefInfo1>();
        store->CommitFrame();
    }
    void TearDown() override { Prefs::CloseMain(); }

    // The scene owns the node and its component, and as a fixture member it is destroyed only
    // after TearDown has closed the store.
    engine::Scene scene;
    // The store opened by SetUp. A test that opens another one goes on through Prefs::Main() or
    // the reference it gets back, not through this pointer.
    Prefs* store = nullptr;
    PrefInfo1* prefs = nullptr;
};

}  // namespace

TEST_F(PrefInfoTest, AFreshStoreReadsEveryDefault) {
    EXPECT_EQ(PrefInfo::GetCoin(), 0);
    EXPECT_TRUE(PrefInfo::IsUsingAd());
    EXPECT_EQ(prefs->GetSound(), 1);
    EXPECT_EQ(prefs->GetSfx(), 1);
    EXPECT_EQ(prefs->GetCurrentPremiumChapter(), 6);
    // State 1 means shut. The loop runs one past the last chapter, since a number without a
    // chapter also reads as shut.
    for (int c = 1; c <= PrefInfo1::ChapterTotal() + 1; ++c) EXPECT_EQ(prefs->GetChapterState(c), 1) << c;
    for (GameMode m : kModes) {
        EXPECT_EQ(prefs->GetCurrentLevel(m), 0);
        EXPECT_EQ(prefs->GetStar(5, m), 0);
        EXPECT_EQ(PrefInfo::GetTotalUnlockedLevel(m), 1);
        EXPECT_EQ(PrefInfo::GetSelectedLevel(m), 1);
    }
    EXPECT_EQ(PrefInfo::GetBallTier(), 1);
    EXPECT_EQ(PrefInfo::GetPinTier(), 1);
    EXPECT_EQ(PrefInfo::GetCurrentFreePin(), 1);
    EXPECT_EQ(prefs->GetTotalSkipLevel(), 0);
    EXPECT_EQ(PrefInfo::GetTotalSkip(), 1) << "the older accessor of the same key defaults to 1";
    EXPECT_EQ(PrefInfo::Get(PrefKey::MultiplyTier), 3);
    EXPECT_TRUE(PrefInfo::Get(PrefKey::Vibration));
    EXPECT_EQ(PrefInfo::Get(PrefKey::NextLevelCheckAd), -1);
    EXPECT_EQ(PrefInfo::Get(PrefKey::AdSettingLevel), "6,20,50,100");
    EXPECT_EQ(PrefInfo::Get(PrefKey::Version), "0.0.1");
    EXPECT_EQ(PrefInfo::GetSelectedPet(), -1);
    EXPECT_EQ(PrefInfo::GetCoolDownTime(), 300);
    // With no unlocked count stored, the level looked at is level 1 of Normal, and reading its
    // stats for the first time stores them. That is one of the two keys counted below; the other
    // is Skin0.
    EXPECT_EQ(PrefInfo::GetTotalFinishedLevel(GameMode::Normal), 0);
    EXPECT_EQ(store->Count(), 2u) << "reads write nothing, except level 1's first stats and the skin of the wake";
}

TEST_F(PrefInfoTest, WakingSetsTheInstanceAndOwnsSkinZero) {
    EXPECT_EQ(PrefInfo1::Instance, prefs);
    EXPECT_EQ(store->GetInt("Skin0", -1), 1);
    EXPECT_EQ(prefs->GetSkin(0), 1);
    scene.Destroy(&prefs->node());
    // The instance is checked only after a frame has run, so the destruction may be deferred until
    // then.
    scene.Frame(1.0 / 60);
    EXPECT_EQ(PrefInfo1::Instance, nullptr);
}

// These texts are the names under which progress is saved: with another spelling, values in
// existing saves would read as absent. The mode is not treated alike in all keys: StarLevel,
// CurrentLevel and LevelFinished add nothing for Normal, while the stats, hint and chapter keys
// spell it out. INT_MIN is the longest int in decimal, eleven characters with its sign, so it
// tries the room a built key has for its number.
TEST_F(PrefInfoTest, BuiltKeysAreSpelledAsTheSaveFormatSays) {
    struct Case {
        KeyText key;
        const char* text;
    };
    const Case cases[] = {
        {PrefKey::StarLevel(5, GameMode::Normal).key, "StarLevel5"},
        {PrefKey::StarLevel(5, GameMode::Challenge).key, "StarLevel5Challenge"},
        {PrefKey::CurrentLevel(GameMode::Time).key, "CurrentLevelTime"},
        {PrefKey::LevelFinished(GameMode::Normal).key, "LevelFinished"},
        {PrefKey::LevelStats(1, GameMode::Normal).key, "LEVEL_1_Normal_STATS"},
        {PrefKey::LevelStats(12, GameMode::Limit).key, "LEVEL_12_Limit_STATS"},
        {PrefKey::SelectedLevel(GameMode::Normal).key, "Selected_Normal_Level"},
        {PrefKey::TotalUnlockedLevel(GameMode::Challenge).key, "TotalUnlockedLevel_Challenge"},
        {PrefKey::ChapterUnlock(2, GameMode::Normal).key, "Chapter_Unlock_2_Normal"},
        {PrefKey::RemindUpdate(-1).key, "RemindUpdate_Version_-1"},
        {PrefKey::RemindUpdate(INT_MIN).key, "RemindUpdate_Version_-2147483648"},
        {PrefKey::LevelState(0).key, "LevelState0"},
        {PrefKey::Chapter(17).key, "Chapter17"},
        {PrefKey::Hint(GameMode::Time, 7).key, "Hint_Time_Level7"},
        {PrefKey::MultipleHint(GameMode::Normal, 3).key, "Multiple_Hint_Normal_Level3"},
        {PrefKey::Finish(GameMode::Challenge, 9).key, "Finish_Challenge_Level9"},
        {PrefKey::ArchivementLevel(3).key, "Archivement_3_Level"},
        {PrefKey::TotalStarChapter(2, GameMode::Normal).key, "TotalStar_Chapter_2_Normal"},
        {PrefKey::TotalStarLevel(4, GameMode::Limit).key, "TotalStar_4_Limit"},
        {PrefKey::TotalStarMode(GameMode::Time).key, "TotalStar_Time"},
        {PrefKey::RateIn(25).key, "Rate_In_25"},
        {PrefKey::HandTut(2).key, "HandTut2"},
        {PrefKey::AutoUnlockPremiumChapter(11), "AutoUnlockPremiumChapter11"},
        {PrefKey::CharacterAdRemain(4), "CharacterAdRemain_ID_4"},
        {PrefKey::DidReceivedFreeHint(8, "Normal").key, "Did_Received_FreeHint_Level8_Normal"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key.view(), std::string_view(c.text));
}

TEST_F(PrefInfoTest, StarsOnlyGrowAndEachModeHasItsOwnKey) {
    struct Case {
        int stored;  // -1: absent
        int set;
        int expected;
    };
    // With 3 stored, setting 2 leaves 3; with 1 stored, setting 2 gives 2. Setting 0 on an absent
    // key still writes it: the raw read below, whose fallback is -1, finds 0.
    const Case cases[] = {{3, 2, 3}, {1, 2, 2}, {2, 2, 2}, {-1, 0, 0}, {-1, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", set " << c.set);
        Prefs::OpenMainInMemory();
        if (c.stored >= 0) Prefs::Main().SetInt("StarLevel5", c.stored);
        prefs->SetStarOfLevel(5, c.set, GameMode::Normal);
        EXPECT_EQ(Prefs::Main().GetInt("StarLevel5", -1), c.expected);
        EXPECT_EQ(prefs->GetStar(5, GameMode::Normal), c.expected);
    }
    // The last case left 3 under the Normal key, so the 3 read at the end shows that the Challenge
    // write went to a key of its own.
    prefs->SetStarOfLevel(5, 1, GameMode::Challenge);
    EXPECT_EQ(Prefs::Main().GetInt("StarLevel5Challenge", -1), 1);
    EXPECT_EQ(prefs->GetStar(5, GameMode::Normal), 3);
}

TEST_F(PrefInfoTest, CurrentLevelOnlyGrowsAndFinishedCountsUp) {
    store->SetInt("CurrentLevelTime", 9);
    // 7 is below the stored 9 and is dropped; 10 is above it and replaces it.
    prefs->SetCurrentLevel(7, GameMode::Time);
    EXPECT_EQ(prefs->GetCurrentLevel(GameMode::Time), 9);
    prefs->SetCurrentLevel(10, GameMode::Time);
    EXPECT_EQ(prefs->GetCurrentLevel(GameMode::Time), 10);
    EXPECT_EQ(prefs->GetCurrentLevel(GameMode::Normal), 0);

    prefs->IncreaseLevelFinished(GameMode::Limit);
    prefs->IncreaseLevelFinished(GameMode::Limit);
    EXPECT_EQ(store->GetInt("LevelFinishedLimit"), 2);
    EXPECT_EQ(prefs->GetLevelFinished(GameMode::Normal), 0);
}

TEST_F(PrefInfoTest, AWonLevelStaysWonAndWinningASkippedOneLowersTheSkipCount) {
    // State 1 is skipped and 2 is won. Saving a skip does not touch the skip count; the caller
    // adds to it with SetTotalSkipLevel, so two such pairs of calls give 2.
    prefs->SaveStateLevel(4, 1);
    prefs->SetTotalSkipLevel(1);
    prefs->SaveStateLevel(6, 1);
    prefs->SetTotalSkipLevel(1);
    EXPECT_EQ(prefs->GetTotalSkipLevel(), 2);

    // Going from 1 to 2 takes one off the count, from 2 to 1. Once a level holds 2, saving 1 or 0
    // changes nothing, and saving 2 again finds no skip to take off.
    prefs->SaveStateLevel(4, 2);
    EXPECT_EQ(prefs->GetStateLevel(4), 2);
    EXPECT_EQ(prefs->GetTotalSkipLevel(), 1);
    prefs->SaveStateLevel(4, 1);
    prefs->SaveStateLevel(4, 0);
    EXPECT_EQ(prefs->GetStateLevel(4), 2);
    prefs->SaveStateLevel(4, 2);
    EXPECT_EQ(prefs->GetTotalSkipLevel(), 1) << "winning a won level again takes nothing off";

    prefs->SaveStateLevel(9, 2);  // won without a skip
    EXPECT_EQ(prefs->GetTotalSkipLevel(), 1);
    // No floor is applied: 1 plus -3 is stored as -2.
    prefs->SetTotalSkipLevel(-3);
    EXPECT_EQ(prefs->GetTotalSkipLevel(), -2) << "the count adds what it is given";
}

TEST_F(PrefInfoTest, ChapterStatesOpenOnlyExistingChapters) {
    const int total = PrefInfo1::ChapterTotal();
    size_t before = store->Count();
    // A number past the last chapter is ignored without a key being written, which the unchanged
    // key count shows.
    prefs->SetChapterState(total + 1);
    EXPECT_EQ(store->Count(), before);
    EXPECT_EQ(prefs->GetChapterState(total + 1), 1);
    prefs->SetChapterState(3);
    EXPECT_EQ(prefs->GetChapterState(3), 0);
    EXPECT_EQ(prefs->GetChapterState(4), 1);

    Prefs::OpenMainInMemory();
    // The purchase opens chapters from 1 to the last, including the one below the argument 2, and
    // leaves no key for a number past the end.
    prefs->OnBuyAllChapter(2);
    for (int c = 1; c <= total; ++c) EXPECT_EQ(prefs->GetChapterState(c), 0) << c;
    EXPECT_FALSE(Prefs::Main().HasKey(PrefKey::Chapter(total + 1).key));
}

TEST_F(PrefInfoTest, InitChapterStateMarksPremiumChaptersAndOpensTheNextOne) {
    const int total = PrefInfo1::ChapterTotal();
    store->SetInt("Chapter5", 0);   // opened before: stays open
    store->SetInt("Chapter12", 0);  // opened before, in the premium range: stays open
    store->SetInt("CurrentLevel", 24);
    // The argument is the first premium chapter. Chapters from 11 on are marked 1 in their premium
    // key and those from 2 to 10 are marked 0; chapter 1 opens and gets no mark.
    prefs->InitChapterState(11);
    struct Case {
        int chapter, state, premium;
    };
    // State 0 is open, 1 is shut and 2 is shut as premium. Normal progress stands at 24, which at
    // twelve levels a chapter finishes two chapters, so chapter 3 opens. Chapter 12 shows that the
    // premium mark is set even where an earlier opening is kept.
    const Case cases[] = {{1, 0, -1}, {2, 1, 0},  {3, 0, 0} /* levels 1 to 24 done: chapter 3 opens */,
                          {4, 1, 0},  {5, 0, 0},  {10, 1, 0}, {11, 2, 1}, {12, 0, 1}, {total, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        EXPECT_EQ(prefs->GetChapterState(c.chapter), c.state);
        EXPECT_EQ(store->GetInt(PrefKey::ChapterPremium(c.chapter).key, -1), c.premium);
    }

    // A Normal progress inside a chapter opens nothing; a premium next chapter stays shut.
    Prefs::OpenMainInMemory().SetInt("CurrentLevel", 13);
    prefs->InitChapterState(30);
    EXPECT_EQ(prefs->GetChapterState(3), 1);
    // 120 levels finish ten chapters, so the next one is chapter 11. It is the first premium
    // chapter here and keeps state 2 instead of opening.
    Prefs::OpenMainInMemory().SetInt("CurrentLevel", 120);
    prefs->InitChapterState(11);
    EXPECT_EQ(prefs->GetChapterState(11), 2);
}

TEST_F(PrefInfoTest, LevelOneOfNormalIsUnlockedTheFirstTimeItsStatsAreRead) {
    // A new store drops the Skin0 key written at the wake, so the count below can be compared with
    // 0.
    Prefs::OpenMainInMemory();
    LevelStats challenge = PrefInfo::GetLevelStats(1, GameMode::Challenge);
    EXPECT_FALSE(challenge.isUnlocked || challenge.isFinished || challenge.isSkipped || challenge.isFullyFinished);
    EXPECT_EQ(Prefs::Main().Count(), 0u);

    // This read also writes: it stores "1000", unlocked and nothing else, because the key is
    // absent. The Challenge read above stored nothing.
    LevelStats first = PrefInfo::GetLevelStats(1, GameMode::Normal);
    EXPECT_EQ(Prefs::Main().GetString("LEVEL_1_Normal_STATS"), "1000");
    EXPECT_TRUE(first.isUnlocked);
    EXPECT_FALSE(first.isFinished || first.isSkipped || first.isFullyFinished);

    // The four characters stand for unlocked, finished, skipped and fully finished, in the order
    // of the arguments, so true, true, false, true becomes "1101".
    PrefInfo::SetLevelStats(1, GameMode::Normal, true, true, false, true);
    EXPECT_EQ(Prefs::Main().GetString("LEVEL_1_Normal_STATS"), "1101");
    EXPECT_TRUE(PrefInfo::GetLevelStats(1, GameMode::Normal).isFullyFinished) << "a written key is not reset";
}

TEST_F(PrefInfoTest, LevelStatsTextReadsAnythingButZeroAsTrueAndMissingFlagsAsFalse) {
    struct Case {
        const char* text;
        LevelStats expected;
    };
    // Flags are read by position. "01" gives false and true, and its two missing characters read
    // as false; in "111111" the two extra ones are ignored.
    const Case cases[] = {
        {"0000", {false, false, false, false}}, {"1010", {true, false, true, false}},
        {"x0y0", {true, false, true, false}},   {"01", {false, true, false, false}},
        {"", {false, false, false, false}},     {"111111", {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store->SetString("LEVEL_7_Time_STATS", c.text);
        LevelStats s = PrefInfo::GetLevelStats(7, GameMode::Time);
        EXPECT_EQ(s.isUnlocked, c.expected.isUnlocked);
        EXPECT_EQ(s.isFinished, c.expected.isFinished);
        EXPECT_EQ(s.isSkipped, c.expected.isSkipped);
        EXPECT_EQ(s.isFullyFinished, c.expected.isFullyFinished);
    }
}

TEST_F(PrefInfoTest, TotalFinishedLevelCountsTheLastUnlockedLevelWhenItIsDone) {
    struct Case {
        int unlocked;       // -1: absent
        const char* stats;  // of that level; null: absent
        int expected;
    };
    // The result is the unlocked level if that level is finished or skipped, and one less if not:
    // 5 with "1100" gives 5, and 5 with "1000" gives 4. The fully finished flag alone does not
    // count, so "1001" on level 1 gives 0.
    const Case cases[] = {
        {-1, nullptr, 0}, {-1, "1100", 1}, {-1, "1010", 1}, {-1, "1001", 0},
        {0, "1100", 0},   {5, "1100", 5},  {5, "1000", 4},  {5, nullptr, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unlocked << " " << (c.stats ? c.stats : "-"));
        Prefs& p = Prefs::OpenMainInMemory();
        // An absent unlocked count reads as 1, so the stats have to be put on level 1, where the
        // count will look for them.
        int level = c.unlocked < 0 ? 1 : c.unlocked;
        if (c.unlocked >= 0) p.SetInt("TotalUnlockedLevel_Normal", c.unlocked);
        if (c.stats) PrefInfo::SetLevelStats(level, GameMode::Normal, c.stats[0] == '1', c.stats[1] == '1',
                                              c.stats[2] == '1', c.stats[3] == '1');
        EXPECT_EQ(PrefInfo::GetTotalFinishedLevel(GameMode::Normal), c.expected);
    }
}

TEST_F(PrefInfoTest, SkinZeroAndChapterZeroAreOwnedWithoutAKey) {
    EXPECT_EQ(prefs->GetBall(0), 1);
    EXPECT_EQ(prefs->GetPin(0), 1);
    // The 1 is answered without a stored key, and reading does not create one. Skin0 differs: the
    // component writes that key when it wakes.
    EXPECT_FALSE(store->HasKey("Ball0"));
    EXPECT_FALSE(store->HasKey("Pin0"));
    EXPECT_EQ(prefs->GetBall(2), 0);
    prefs->SetBall(2);
    EXPECT_EQ(prefs->GetBall(2), 1);
    prefs->SetPin(3, true);
    EXPECT_EQ(prefs->GetPin(3), 1);
    prefs->SetPin(3, false);
    EXPECT_EQ(prefs->GetPin(3), 0);
    // Even a stored 0 does not take skin 0 away.
    store->SetInt("Pin0", 0);
    EXPECT_EQ(prefs->GetPin(0), 1);

    EXPECT_TRUE(PrefInfo::GetChapterUnlock(0, GameMode::Normal));
    EXPECT_FALSE(PrefInfo::GetChapterUnlock(1, GameMode::Normal));
    PrefInfo::SetChapterUnlock(1, GameMode::Normal);
    EXPECT_TRUE(PrefInfo::GetChapterUnlock(1, GameMode::Normal));
    EXPECT_TRUE(PrefInfo::GetCharacter(0));
    EXPECT_TRUE(PrefInfo::GetEffect(0));
    EXPECT_FALSE(PrefInfo::GetEffect(1));
}

TEST_F(PrefInfoTest, FlagReadersTakeOnlyOneAsTrue) {
    // The stored 0 matters because an absent key reads as true here; 2 and -1 show that the reader
    // compares with 1 and does not test for nonzero.
    for (int stored : {0, 2, -1}) {
        store->SetInt("Ads", stored);
        EXPECT_FALSE(PrefInfo::IsUsingAd()) << stored;
    }
    PrefInfo::SetAd(true);
    EXPECT_EQ(store->GetInt("Ads"), 1);
    PrefInfo::SetRemindUpdate(42);
    EXPECT_EQ(store->GetInt("RemindUpdate_Version_42"), 1);
    EXPECT_TRUE(PrefInfo::GetRemindUpdate(42));
    EXPECT_FALSE(PrefInfo::GetRemindUpdate(43));
}

TEST_F(PrefInfoTest, CountingSettersAddOneOnZeroAndStoreAnythingElse) {
    // For this setter 0 means one more, so two calls give 2, while 7 is stored as it is. A caller
    // cannot use it to reset the count to 0.
    PrefInfo::SetRewardAdCount(0);
    PrefInfo::SetRewardAdCount(0);
    EXPECT_EQ(PrefInfo::GetRewardAdCount(), 2);
    PrefInfo::SetRewardAdCount(7);
    EXPECT_EQ(PrefInfo::GetRewardAdCount(), 7);
    PrefInfo::SetArchivementLevel(3, 0);
    EXPECT_EQ(PrefInfo::GetArchivementLevel(3), 1);
    PrefInfo::SetArchivementLevel(3, 5);
    EXPECT_EQ(PrefInfo::GetArchivementLevel(3), 5);
    PrefInfo::AddCut();
    PrefInfo::AddCut();
    EXPECT_EQ(PrefInfo::GetTotalCut(), 2);
    EXPECT_EQ(PrefInfo::SetMultipleHint(GameMode::Time, 4, 9), 9);
    EXPECT_EQ(PrefInfo::GetMultipleHint(GameMode::Time, 4), 9);
    EXPECT_EQ(PrefInfo::GetMultipleHint(GameMode::Time, 5), -1);
}

TEST_F(PrefInfoTest, SettingTheHumanSkinLogsItFirst) {
    engine::Log::Capture log;
    PrefInfo::SetHumanSkinID(4);
    EXPECT_TRUE(log.Contains("SET SKIN 4"));
    EXPECT_EQ(PrefInfo::GetHumanSkinID(), 4);
}

TEST_F(PrefInfoTest, LanguageIsStoredAsTheEnumerationsValue) {
    // The enumeration belongs to this test, so the setter has to accept any enumeration type; JP
    // is the third name and is stored as 2.
    enum class Lang { EN, CN, JP };
    PrefInfo::SetLanguage(Lang::JP);
    EXPECT_EQ(PrefInfo::GetLanguage(), 2);
    EXPECT_EQ(store->GetInt("Language_Key"), 2);
}

TEST_F(PrefInfoTest, ProgressSurvivesClosingAndReopeningTheGamesStore) {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/kegloop-prefinfo-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // A time in whole seconds, so that it compares equal after its trip through the stored text.
    DateTime played = ToDateTime({2026, 5, 4, 3, 2, 1});
    Prefs::OpenMain(dir);
    prefs->SetStarOfLevel(12, 3, GameMode::Normal);
    prefs->SetCurrentLevel(12, GameMode::Normal);
    prefs->SaveStateLevel(12, 2);
    PrefInfo::SetCoin(250);
    PrefInfo::Set(PrefKey::PinProgress, 0.3f);
    PrefInfo::SetLevelStats(12, GameMode::Normal, true, true, false, true);
    PrefInfo::SetLastTimePlay(played);
    Prefs::EndFrame();
    PrefInfo::SetCoin(245);  // a later frame, still in hand when the game closes
    Prefs::CloseMain();

    Prefs::OpenMain(dir);
    EXPECT_EQ(prefs->GetStar(12, GameMode::Normal), 3);
    EXPECT_EQ(prefs->GetCurrentLevel(GameMode::Normal), 12);
    EXPECT_EQ(prefs->GetStateLevel(12), 2);
    EXPECT_EQ(PrefInfo::GetCoin(), 245);
    // 0.3 has no exact binary form, so plain equality holds only if the float comes back unchanged
    // from the file.
    EXPECT_EQ(PrefInfo::Get(PrefKey::PinProgress), 0.3f);
    EXPECT_TRUE(PrefInfo::GetLevelStats(12, GameMode::Normal).isFullyFinished);
    EXPECT_EQ(PrefInfo::GetLastTimePlay(), played);
    // The store is closed before its directory is removed. TearDown closes the main store once
    // more, so CloseMain has to accept that none is open.
    Prefs::CloseMain();
    std::filesystem::remove_all(dir);
}
