/*
 * Turns star gains into coins and keeps the offer tier and skip count in the preference store
 * between wins.
 */
#include "economy/Coins.h"

#include <algorithm>

#include "persistence/PrefInfo.h"
#include "persistence/PrefKeys.h"

namespace kegloop {

int CoinsForStars(int star, int best) { return star > best ? 5 * (star - best) : 0; }

CoinOffer ClimbCoinOffer() {
    if (PrefInfo::Get(PrefKey::SkipTime) < 3) return {1, 2};
    int tier = PrefInfo::Get(PrefKey::MultiplyTier);
    CoinOffer offer{tier - 1, tier};
    // From -1 it takes four counted skips to reach 3 again. A stored tier of 3 offers {2, 3} now
    // and saves 4 for next time.
    PrefInfo::Set(PrefKey::SkipTime, -1);
    PrefInfo::Set(PrefKey::MultiplyTier, std::min(5, tier + 1));
    return offer;
}

void TakeCoinOffer() {
    PrefInfo::Set(PrefKey::MultiplyTier, 3);
    PrefInfo::Set(PrefKey::SkipTime, 0);
}

void CountSkippedOffer() { PrefInfo::Set(PrefKey::SkipTime, PrefInfo::Get(PrefKey::SkipTime) + 1); }

bool PinBarFull(float progress) { return progress >= 0.99f; }

std::string PinBarText(float progress) {
    return std::to_string(int(100 * std::clamp(progress, 0.0f, 1.0f))) + "%";
}

}  // namespace kegloop
