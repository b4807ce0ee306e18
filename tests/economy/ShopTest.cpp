// The shop's rules: pages of nine, the random unlock's price, refusals and its reach to the
// last skin left, and the coins of the coin buttons and packs.
#include <gtest/gtest.h>

#include "economy/Shop.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefKeys.h"

using namespace kegloop;

namespace {

// Tests the shop's prices, random unlocks and coin credits against an in-memory save that is
// opened and closed around each ShopTest, so coins, tiers and owned skins start fresh every time.
// UnlockRandomSkin does the main work: on success it takes the price, marks a skin as owned and
// current, and hands its id back through the reference. Its result goes to UnlockRefusal for the
// text to show. The ShopRules tests need no save.
class ShopTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Prefs::OpenMainInMemory(); }
    void TearDown() override { engine::Prefs::CloseMain(); }
};

}  // namespace

TEST(ShopRules, NineSkinsAPage) {
    struct Case {
        int count, pages;
    } cases[] = {{1, 1}, {9, 1}, {10, 2}, {18, 2}, {19, 3}, {20, 3}};
    // The count is rounded up to whole pages: 18 skins fill two, and the 19th opens a third.
    for (const Case& c : cases) EXPECT_EQ(ShopPages(c.count), c.pages) << c.count;
}

TEST(ShopRules, CoinButtonsPayByTheirId) {
    struct Case {
        int id, coins;
    } cases[] = {{0, 0}, {1, 0}, {2, 1000}, {3, 3300}, {4, 5000}, {5, 13000}, {6, 30000}, {7, 0}};
    // Ids outside 2 to 6 pay nothing.
    for (const Case& c : cases) EXPECT_EQ(CoinPackCoins(c.id), c.coins) << c.id;
}

TEST_F(ShopTest, AFreshSaveSellsAtTwoHundred) {
    EXPECT_EQ(SkinPrice(SkinKind::Ball), 200);
    EXPECT_EQ(SkinPrice(SkinKind::Pin), 200);
}

TEST_F(ShopTest, ExactlyEnoughCoinsBuysAndOneShortIsRefused) {
    // The price follows the tier: tier 5 costs 1000, so 999 is one coin short.
    PrefInfo::Set(PrefKey::BallTier, 5);
    PrefInfo::SetCoin(999);
    int id = 0;
    EXPECT_EQ(UnlockRandomSkin(SkinKind::Ball, 18, id), UnlockResult::NotEnoughCoins);
    EXPECT_EQ(PrefInfo::GetCoin(), 999);
    EXPECT_EQ(UnlockRefusal(SkinKind::Ball, UnlockResult::NotEnoughCoins), "You dont have enough coin");
    PrefInfo::SetCoin(1000);
    ASSERT_EQ(UnlockRandomSkin(SkinKind::Ball, 18, id), UnlockResult::Unlocked);
    EXPECT_EQ(PrefInfo::GetCoin(), 0);
    // Of 18 skins the ids run from 0 to 17, and id 0 is never drawn.
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 17);
    EXPECT_EQ(PrefInfo::Get(PrefKey::Ball(id)), 1);
    EXPECT_EQ(PrefInfo::Get(PrefKey::CurrentBall), id);
    // Each purchase raises the tier by one, and with it the next price.
    EXPECT_EQ(PrefInfo::Get(PrefKey::BallTier), 6);
}

TEST_F(ShopTest, WithOneSkinLeftTheUnlockPicksIt) {
    // Leaves 17 as the only skin not owned; the coins are ample, so a refusal cannot come from the
    // price.
    for (int id = 1; id < 17; ++id) PrefInfo::Set(PrefKey::Ball(id), 1);
    PrefInfo::SetCoin(100000);
    int id = 0;
    ASSERT_EQ(UnlockRandomSkin(SkinKind::Ball, 18, id), UnlockResult::Unlocked);
    EXPECT_EQ(id, 17) << "the last skin is within the draw";
    int coins = PrefInfo::GetCoin();
    EXPECT_EQ(UnlockRandomSkin(SkinKind::Ball, 18, id), UnlockResult::NothingLeft);
    EXPECT_EQ(PrefInfo::GetCoin(), coins) << "nothing left takes no coins";
    EXPECT_EQ(UnlockRefusal(SkinKind::Ball, UnlockResult::NothingLeft), "There is no BALL left to unlock");
}

TEST_F(ShopTest, TheShopNeverSellsTheFreePins) {
    PrefInfo::SetCoin(1000000);
    engine::Random::Seed(5);
    int id = 0;
    // Nine purchases succeed with ids up to 9 and the tenth finds nothing, although 15 pins exist:
    // ids 10 to 14 are not for sale.
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(UnlockRandomSkin(SkinKind::Pin, 15, id), UnlockResult::Unlocked);
        EXPECT_LE(id, 9);
    }
    EXPECT_EQ(UnlockRandomSkin(SkinKind::Pin, 15, id), UnlockResult::NothingLeft);
    EXPECT_EQ(UnlockRefusal(SkinKind::Pin, UnlockResult::NothingLeft), "There is no PIN left to unlock");
}

TEST_F(ShopTest, ACoinPackCreditsItsCoinsAndAnUnknownPackNothing) {
    EXPECT_TRUE(CreditCoinPack(1));
    EXPECT_EQ(PrefInfo::GetCoin(), 1000);
    EXPECT_TRUE(CreditCoinPack(5));
    // Packs are numbered one lower than the coin buttons: pack 1 pays the 1000 of button 2, and
    // pack 5 the 30000 of button 6.
    EXPECT_EQ(PrefInfo::GetCoin(), 31000);
    EXPECT_FALSE(CreditCoinPack(0));
    EXPECT_FALSE(CreditCoinPack(6));
    // Packs 0 and 6 lie just outside the range and leave the balance as it was.
    EXPECT_EQ(PrefInfo::GetCoin(), 31000);
}
