// Interstitial pacing: the tiers of progress with their time and level-start thresholds,
// the settings' lists and their fallbacks, the heavy free player's lists.
#include <gtest/gtest.h>

#include "ads/AdPacing.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "persistence/PrefInfo.h"

using namespace kegloop;

TEST(AdPacing, TiersNeedBothTheirTimeAndTheirLevelStarts) {
    // Load is not called, so no stored setting can affect these rows. They come in pairs just
    // under and exactly on a limit, which shows that a limit itself is enough.
    AdPacing rules;  // the built-in lists
    struct Case {
        int level;
        double elapsed;
        int starts;
        bool iap, reward;
        bool allowed;
    } cases[] = {
        {5, 1e9, 100, false, false, false},  // below the first threshold: never
        {6, 54, 5, false, false, false},     // tier 0: 55 s and 5 starts
        {6, 55, 4, false, false, false},
        {6, 55, 5, false, false, true},
        {19, 55, 5, false, false, true},
        {25, 49, 6, false, false, false},  // tier 1: 50 s and 5
        {25, 50, 6, false, false, true},
        {25, 74, 6, false, true, false},  // after a rewarded video 25 s more
        {25, 75, 6, false, true, true},
        {25, 89, 6, true, false, false},  // a purchaser waits 90 s, the starts still count
        {25, 90, 6, true, true, true},
        {25, 90, 4, true, false, false},
        {50, 44, 4, false, false, false},  // tier 2: 45 s and 4
        {50, 45, 4, false, false, true},
        {100, 40, 3, false, false, false},  // tier 3: 40 s and 4
        {100, 40, 4, false, false, true},
        {400, 40, 4, false, false, true},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since every row runs through the same EXPECT and a
        // failure does not stop the loop.
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.elapsed) + " s, " +
                     std::to_string(c.starts) + " starts, iap " + std::to_string(c.iap) + ", reward " +
                     std::to_string(c.reward));
        // Level 25 falls in tier 1: after a rewarded video it needs 50 + 25 = 75 s, so 74 is
        // refused and 75 allowed. For a purchaser the 25 s do not add to the 90, as the row with
        // both flags at 90 s shows.
        EXPECT_EQ(rules.Allow(c.level, c.elapsed, c.starts, c.iap, c.reward), c.allowed);
    }
}

// A text is taken whole or not at all: exactly four integers, with blanks around them allowed. An
// empty item, a letter, a fifth number or a value beyond the int range refuses the lot.
TEST(AdPacing, ListsThatAreNotFourWholeNumbersKeepTheBuiltInOnes) {
    struct Case {
        const char* text;
        bool ok;
        AdPacing::List list;
    } cases[] = {
        {"1,2,3,4", true, {1, 2, 3, 4}},
        {" 7, 8 ,9,10", true, {7, 8, 9, 10}},
        {"1,2,3", false, {}},  // short: nothing read past its end
        {"1,2,3,4,5", false, {}},
        {"1,2,x,4", false, {}},
        {"1,,3,4", false, {}},
        {"", false, {}},
        {"1,2,3,99999999999", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -1, so a refused text that had written even one entry would show up
        // below.
        AdPacing::List out{-1, -1, -1, -1};
        // A new capture for each row, so the count below covers just this text: one error, not one
        // per bad item.
        engine::Log::Capture log;
        EXPECT_EQ(AdPacing::ParseList(c.text, out), c.ok);
        if (c.ok) EXPECT_EQ(out, c.list);
        else {
            EXPECT_EQ(out, (AdPacing::List{-1, -1, -1, -1})) << "left as it was";
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        }
    }

    // An in-memory store keeps the test away from saved settings. It has to be open before the Set
    // calls, and the Set calls must come before Load.
    engine::Prefs::OpenMainInMemory();
    PrefInfo::Set(PrefKey::AdSettingLevel, "3,4");
    PrefInfo::Set(PrefKey::AdSettingPlay, "2,2,2,2");
    AdPacing rules;
    rules.Load();
    // Each list falls back by itself: the two-number level text gives way to the built-in list,
    // while the valid play text beside it is used.
    EXPECT_EQ(rules.adSetting_level_list, (AdPacing::List{6, 20, 50, 100}));
    EXPECT_EQ(rules.adSetting_play_list, (AdPacing::List{2, 2, 2, 2}));
    EXPECT_EQ(rules.adSetting_level, "3,4") << "the text as read";
    engine::Prefs::CloseMain();
}

TEST(AdPacing, AHeavyFreePlayerGetsTheBlacklistListsWhileTheGateIsEnabled) {
    engine::Prefs::OpenMainInMemory();
    // One object serves all the rows, so the last row also proves that Load brings the ordinary
    // lists back after the stricter ones.
    AdPacing rules;
    struct Case {
        bool freeAdUser;
        int checkAdEnable;
        AdPacing::List level, time;
    } cases[] = {
        {false, 1, {6, 20, 50, 100}, {55, 50, 45, 40}},
        {true, 1, {100, 150, 200, 300}, {90, 85, 80, 75}},
        {true, 0, {6, 20, 50, 100}, {55, 50, 45, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeAdUser) + " " + std::to_string(c.checkAdEnable));
        PrefInfo::Set(PrefKey::FreeAdUser, c.freeAdUser);
        PrefInfo::Set(PrefKey::CheckAdEnable, c.checkAdEnable);
        // Both settings are needed for the switch: a free player with the gate at 0 keeps the
        // first threshold at level 6 and 55 s, and with it at 1 gets level 100 and 90 s.
        rules.Load();
        EXPECT_EQ(rules.adSetting_level_list, c.level);
        EXPECT_EQ(rules.adSetting_time_normal_list, c.time);
        // The starts, the purchaser's wait and the reward's extra time are the same in every row;
        // the switch touches just the level and normal time lists.
        EXPECT_EQ(rules.adSetting_play_list, (AdPacing::List{5, 5, 4, 4}));
        EXPECT_EQ(rules.adSetting_time_iap_list, (AdPacing::List{90, 90, 90, 90}));
        EXPECT_EQ(rules.adSetting_time_reward, 25);
    }
    engine::Prefs::CloseMain();
}
