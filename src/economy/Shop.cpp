/*
 * Sells random skins for coins and credits coin packs, with coins, tiers and ownership all kept in
 * the preference store. UnlockRandomSkin makes every check before its first write, so a refusal
 * leaves the store as it was.
 */
#include "economy/Shop.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefKeys.h"

namespace kegloop {

using engine::Log;

namespace {
constexpr int kShopPins = 10;  // ids 0 to 9 are sold

const IntPref& Tier(SkinKind kind) { return kind == SkinKind::Ball ? PrefKey::BallTier : PrefKey::PinTier; }
IntPref Owned(SkinKind kind, int id) { return kind == SkinKind::Ball ? PrefKey::Ball(id) : PrefKey::Pin(id); }
bool IsOwned(SkinKind kind, int id) { return id == 0 || PrefInfo::Get(Owned(kind, id)) != 0; }
}  // namespace

// Subtracting 1 first keeps a full page from opening an empty one: 9 skins give 1 page, 10 give 2.
int ShopPages(int count) { return count <= 0 ? 1 : (count - 1) / 9 + 1; }

int SkinPrice(SkinKind kind) { return PrefInfo::Get(Tier(kind)) * 200; }

UnlockResult UnlockRandomSkin(SkinKind kind, int count, int& unlocked) {
    unlocked = -1;
    if (kind == SkinKind::Pin && count > kShopPins) count = kShopPins;
    // The price comes from the tier before it is raised: at tier 2 a skin costs 400, and the next
    // one of that kind 600.
    int rest = PrefInfo::GetCoin() - SkinPrice(kind);
    if (rest < 0) return UnlockResult::NotEnoughCoins;
    // The draw is among the skins left, so the last one is reached as surely as the first.
    std::vector<int> left;
    // Id 0 is left out because it counts as owned without a stored flag.
    for (int id = 1; id < count; ++id)
        if (!IsOwned(kind, id)) left.push_back(id);
    if (left.empty()) return UnlockResult::NothingLeft;
    PrefInfo::SetCoin(rest);
    unlocked = left[size_t(engine::Random::Range(0, int(left.size())))];
    Log::Info("UNLOCK ", unlocked);
    PrefInfo::Set(Owned(kind, unlocked), 1);
    PrefInfo::Set(kind == SkinKind::Ball ? PrefKey::CurrentBall : PrefKey::CurrentPin, unlocked);
    PrefInfo::Set(Tier(kind), PrefInfo::Get(Tier(kind)) + 1);
    return UnlockResult::Unlocked;
}

std::string UnlockRefusal(SkinKind kind, UnlockResult result) {
    switch (result) {
        case UnlockResult::NotEnoughCoins: return "You dont have enough coin";
        case UnlockResult::NothingLeft:
            return std::string("There is no ") + (kind == SkinKind::Ball ? "BALL" : "PIN") + " left to unlock";
        default: return "";
    }
}

int CoinPackCoins(int buttonId) {
    switch (buttonId) {
        case 2: return 1000;
        case 3: return 3300;
        case 4: return 5000;
        case 5: return 13000;
        case 6: return 30000;
        default: return 0;
    }
}

bool CreditCoinPack(int pack) {
    // Pack 1 maps to button 2 and pays 1000. Pack 0 maps to button 1, which has no amount, so it
    // is refused.
    int coins = CoinPackCoins(pack + 1);
    if (coins == 0) {
        Log::Error("Shop: no coin pack ", pack, "; nothing credited");
        return false;
    }
    PrefInfo::SetCoin(PrefInfo::GetCoin() + coins);
    Log::Info("Shop: coin pack ", pack, " credited ", coins, " coins");
    return true;
}

}  // namespace kegloop
