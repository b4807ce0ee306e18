// The shop's rules, apart from its screen: nine skins a page, random unlocks for coins at a
// price that climbs per kind, and the coins a coin button pays. Skin 0 of each kind is
// always owned; the pins for sale are 0 to 9 (10 to 14 are the win screen's free pins).
#pragma once

#include <string>

namespace kegloop {

enum class SkinKind { Ball, Pin };

/// Pages of nine for `count` skins: (count − 1) / 9 + 1.
int ShopPages(int count);

/// What a random unlock would cost now: the kind's tier × 200.
int SkinPrice(SkinKind kind);

/// How a random unlock ended.
enum class UnlockResult { Unlocked, NotEnoughCoins, NothingLeft };

/// Buys a random skin not owned yet out of ids 1 to `count` − 1 (pins: at most 1 to 9):
/// takes the price, owns and wears the skin, raises the tier. `unlocked` is its id.
/// Refusals change nothing.
UnlockResult UnlockRandomSkin(SkinKind kind, int count, int& unlocked);

/// The message a refusal shows ("You dont have enough coin", "There is no BALL left to unlock").
std::string UnlockRefusal(SkinKind kind, UnlockResult result);

/// Coins of a coin button: 2 → 1000, 3 → 3300, 4 → 5000, 5 → 13000, 6 → 30000; others 0.
int CoinPackCoins(int buttonId);

/// The store's coin pack k (1 to 5) was paid: its coins are credited (pack k is button k + 1).
/// False, crediting nothing, for a pack that does not exist.
bool CreditCoinPack(int pack);

}  // namespace kegloop
