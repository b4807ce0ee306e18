// Stored date-times: the text round trip, the defaults of absent keys, and text that is not
// a date-time reading as the default.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "persistence/PrefInfo.h"

using namespace kegloop;
using engine::Prefs;

namespace {
// Checks how date-times are kept as text: parsing, formatting, and what a reader gets when a key
// is absent or holds something else. SetUp opens a new in-memory main store for each test and
// TearDown closes it. The static PrefInfo accessors act on that same store, so a test can plant
// raw keys through `store` and read them back typed, or the reverse.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { store = &Prefs::OpenMainInMemory(); }
    void TearDown() override { Prefs::CloseMain(); }
    Prefs* store = nullptr;
};
}  // namespace

TEST_F(DateTimeTest, TextRoundTripsToTheSecondInLocalTime) {
    DateTime t = ToDateTime({2026, 12, 23, 14, 5, 9});
    EXPECT_EQ(FormatDateTime(t), "2026-12-23T14:05:09");
    EXPECT_EQ(ParseDateTime("2026-12-23T14:05:09"), t);
    EXPECT_EQ(ParseDateTime("2026-12-23 14:05:09.250"), t);
    EXPECT_EQ(FormatDateTime(ToDateTime({1900, 1, 1})), "1900-01-01T00:00:00");
    EXPECT_EQ(ParseDateTime(FormatDateTime(ToDateTime({1900, 1, 1}))), ToDateTime({1900, 1, 1}));

    DateTime now = DateTimeNow();
    DateTime back = PrefInfo::SetLastTimePlay(now);
    EXPECT_EQ(back, now) << "the setter returns what it was given";
    // The stored text has whole seconds only, so the value read is `now` rounded down, while the
    // setter hands back the unrounded one.
    EXPECT_EQ(PrefInfo::GetLastTimePlay(), std::chrono::floor<std::chrono::seconds>(now));
}

TEST_F(DateTimeTest, TextThatIsNotADateTimeIsRejected) {
    // Hour 25 and 31 February have the right shape and fail on their values; a zone letter or a
    // dot without digits fails on form.
    for (const char* bad : {"", "abc", "2026-12-23", "2026-12-23T25:00:00", "2026-02-31T00:00:00",
                            "2026-12-23T10:00:00Z", "26-12-23T10:00:00", "2026-12-23T10:00:00.", "12/23/2026 10:00:00"})
        EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
}

TEST_F(DateTimeTest, AbsentOrUnreadableKeysReadTheirRowsDefault) {
    EXPECT_EQ(PrefInfo::GetLastTimePlay(), ToDateTime({1900, 1, 1}));
    EXPECT_EQ(PrefInfo::Get(PrefKey::TimeToShowAds), ToDateTime({1990, 1, 1}));
    EXPECT_EQ(PrefInfo::Get(PrefKey::NextUnlockTime), ToDateTime({1999, 1, 1}));
    // 1900 plus the daily wait of 0.05 hours, in whole seconds.
    EXPECT_EQ(FormatDateTime(PrefInfo::GetNextLevelTime()), "1900-01-01T00:03:00");
    EXPECT_EQ(PrefInfo::GetLastDailyRewardTime(), LocalMidnight(DateTimeNow()) - std::chrono::hours(24 * 5));
    // The reads above stored nothing. This check has to come before the spin time, whose first
    // read writes its default.
    EXPECT_EQ(store->Count(), 0u);

    EXPECT_EQ(PrefInfo::GetLastSpinTime(), ToDateTime({2014, 1, 1}));
    EXPECT_EQ(store->GetString("Last_Spin_Time"), "2014-01-01T00:00:00") << "stored on first read";

    engine::Log::Capture log;
    store->SetString("Last_Time", "yesterday");
    EXPECT_EQ(PrefInfo::GetLastTimePlay(), ToDateTime({1900, 1, 1}));
    // An integer under a date-time key also reads as the default.
    store->SetInt("TimeToShowAds", 5);
    EXPECT_EQ(PrefInfo::Get(PrefKey::TimeToShowAds), ToDateTime({1990, 1, 1}));
    EXPECT_TRUE(log.Contains("\"Last_Time\" holds \"yesterday\""));
}
