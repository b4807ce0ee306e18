// The coin rules of a won level: what new stars pay, the video multiplier's climb, and
// the free-pin bar. The panels show them; these keep the numbers in one place.
#pragma once

#include <string>

namespace kegloop {

/// Coins paid for a win with `star` stars where the best stored before it was `best`:
/// 5 for each star above the best, nothing for a win that beats nothing.
int CoinsForStars(int star, int best);

/// The multiplied-coin offer of one win: the offer pays `extraCoin` x the award more, shown
/// as "X" + `factor` + " COIN".
struct CoinOffer {
    int extraCoin = 1;
    int factor = 2;
};

/// The offer for this win. After three next presses without taking one ("SkipTime" >= 3)
/// the offer climbs one tier ("MultiplyTier", up to 5) and the press count restarts.
CoinOffer ClimbCoinOffer();
/// The offer was taken: the climb starts again.
void TakeCoinOffer();
/// A next press in Normal mode while the pin bar is not full.
void CountSkippedOffer();

/// The free-pin bar is full (the free pin is offered instead of the next button).
bool PinBarFull(float progress);
/// "42%" for 0.429: the whole percent, truncated.
std::string PinBarText(float progress);

}  // namespace kegloop
