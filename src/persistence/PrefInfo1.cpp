/*
 * Keeps the progress of levels and chapters, and the owned and chosen balls, pins and skins, on
 * top of PrefInfo's typed access. Several setters are rules rather than plain writes: stars and
 * the current level do not go down, and a level's state is final once it is 2. In the chapter
 * states, 0 is open, while 1 and 2 are closed, ordinary and premium. InitChapterState sets these
 * up from the current level and the first premium chapter.
 */
#include "persistence/PrefInfo1.h"

#include <algorithm>

#include "game/types/GameMode.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefKeys.h"

namespace kegloop {

// The app controller will hold the number of chapters as a scene value; until it does, the
// Normal levels in chapters of 12 stand in for it.
int PrefInfo1::ChapterTotal() { return (totalLevelList[int(GameMode::Normal)] + 11) / 12; }

// The latest object to awake becomes the Instance. Skin 0 is stored as owned here because GetSkin,
// unlike GetBall and GetPin, has no exception for 0.
void PrefInfo1::Awake() {
    Instance = this;
    PrefInfo::Set(PrefKey::Skin(0), 1);
}

void PrefInfo1::OnDestroy() {
    // The test keeps a newer object's registration when an older one is destroyed after it.
    if (Instance == this) Instance = nullptr;
}

void PrefInfo1::SetStarOfLevel(int level, int star, GameMode mode) {
    IntPref key = PrefKey::StarLevel(level, mode);
    // Keeps the best result: with 2 stored, 1 is ignored and 3 is saved. HasKey makes sure a first
    // result is stored even if it is below the key's default.
    if (PrefInfo::HasKey(key.key) && PrefInfo::Get(key) > star) return;
    PrefInfo::Set(key, star);
}

int PrefInfo1::GetStar(int level, GameMode mode) { return PrefInfo::Get(PrefKey::StarLevel(level, mode)); }

void PrefInfo1::SetCurrentLevel(int x, GameMode mode) {
    if (x > GetCurrentLevel(mode)) PrefInfo::Set(PrefKey::CurrentLevel(mode), x);
}

int PrefInfo1::GetCurrentLevel(GameMode mode) { return PrefInfo::Get(PrefKey::CurrentLevel(mode)); }

void PrefInfo1::IncreaseLevelFinished(GameMode mode) {
    PrefInfo::Set(PrefKey::LevelFinished(mode), GetLevelFinished(mode) + 1);
}

int PrefInfo1::GetLevelFinished(GameMode mode) { return PrefInfo::Get(PrefKey::LevelFinished(mode)); }

void PrefInfo1::SaveStateLevel(int level, int state) {
    int stored = GetStateLevel(level);
    if (stored == 2) return;
    // Going from 1 to 2 gives one skip back, so a total of 4 becomes 3. Saving state 1 does not
    // add to the total; that is left to the caller.
    if (state == 2 && stored == 1) SetTotalSkipLevel(-1);
    PrefInfo::Set(PrefKey::LevelState(level), state);
}

int PrefInfo1::GetStateLevel(int level) { return PrefInfo::Get(PrefKey::LevelState(level)); }

void PrefInfo1::SetTotalSkipLevel(int x) { PrefInfo::Set(PrefKey::TotalSkip, GetTotalSkipLevel() + x); }
int PrefInfo1::GetTotalSkipLevel() { return PrefInfo::Get(PrefKey::TotalSkip); }

void PrefInfo1::SetChapterState(int x) {
    if (x > ChapterTotal()) return;
    PrefInfo::Set(PrefKey::Chapter(x), 0);
    // The chapter menu's button x - 1 shows the chapter open at once (DisplayUnlock); the
    // menu is not built yet, so only the store is written.
}

int PrefInfo1::GetChapterState(int x) { return PrefInfo::Get(PrefKey::Chapter(x)); }

// The chapters to open are counted from the level catalog (ChapterTotal), not by the caller.
void PrefInfo1::OnBuyAllChapter([[maybe_unused]] int totalChapter) {
    // Chapters 1 to 5 are opened whatever ChapterTotal says; from 6 on it sets the limit.
    for (int i = 1; i <= 5; ++i) PrefInfo::Set(PrefKey::Chapter(i), 0);
    for (int i = 6; i <= ChapterTotal(); ++i) PrefInfo::Set(PrefKey::Chapter(i), 0);
}

void PrefInfo1::InitChapterState(int x) {
    PrefInfo::Set(PrefKey::Chapter(1), 0);
    // `x` is the first premium chapter, capped at 20. With x = 6, chapters 2 to 5 are marked
    // ordinary and 6 onwards premium. Chapters already open keep their 0.
    int firstPremium = std::min(x, 20);
    for (int j = 2; j < firstPremium; ++j) {
        if (GetChapterState(j) != 0) PrefInfo::Set(PrefKey::Chapter(j), 1);
        PrefInfo::Set(PrefKey::ChapterPremium(j), 0);
    }
    for (int i = firstPremium; i <= ChapterTotal(); ++i) {
        if (GetChapterState(i) != 0) PrefInfo::Set(PrefKey::Chapter(i), 2);
        PrefInfo::Set(PrefKey::ChapterPremium(i), 1);
    }
    // With 12 levels to a chapter, a current level of 24 opens chapter 3, unless that is premium.
    // This has to follow the loops, which write the premium flags it reads.
    int c = GetCurrentLevel(GameMode::Normal);
    if (c % 12 == 0 && PrefInfo::Get(PrefKey::ChapterPremium(c / 12 + 1)) == 0)
        PrefInfo::Set(PrefKey::Chapter(c / 12 + 1), 0);
}

int PrefInfo1::GetCurrentPremiumChapter() { return PrefInfo::Get(PrefKey::CurrentPremiumChapter); }
void PrefInfo1::SetCurrentPremiumChapter(int x) { PrefInfo::Set(PrefKey::CurrentPremiumChapter, x); }
void PrefInfo1::SaveSound(int x) { PrefInfo::Set(PrefKey::Sound, x); }
int PrefInfo1::GetSound() { return PrefInfo::Get(PrefKey::Sound); }
void PrefInfo1::SaveSfx(int x) { PrefInfo::Set(PrefKey::Sfx, x); }
int PrefInfo1::GetSfx() { return PrefInfo::Get(PrefKey::Sfx); }
void PrefInfo1::SetBall(int x) { PrefInfo::Set(PrefKey::Ball(x), 1); }
int PrefInfo1::GetBall(int x) { return x == 0 ? 1 : PrefInfo::Get(PrefKey::Ball(x)); }
void PrefInfo1::SetCurrentBall(int x) { PrefInfo::Set(PrefKey::CurrentBall, x); }
int PrefInfo1::GetCurrentBall() { return PrefInfo::Get(PrefKey::CurrentBall); }
void PrefInfo1::SetPin(int x, bool active) { PrefInfo::Set(PrefKey::Pin(x), active ? 1 : 0); }
int PrefInfo1::GetPin(int x) { return x == 0 ? 1 : PrefInfo::Get(PrefKey::Pin(x)); }
void PrefInfo1::SetCurrentPin(int x) { PrefInfo::Set(PrefKey::CurrentPin, x); }
int PrefInfo1::GetCurrentPin() { return PrefInfo::Get(PrefKey::CurrentPin); }
void PrefInfo1::SetSkin(int x) { PrefInfo::Set(PrefKey::Skin(x), 1); }
int PrefInfo1::GetSkin(int x) { return PrefInfo::Get(PrefKey::Skin(x)); }
void PrefInfo1::SetCurrentSkin(int x) { PrefInfo::Set(PrefKey::CurrentSkin, x); }
int PrefInfo1::GetCurrentSkin() { return PrefInfo::Get(PrefKey::CurrentSkin); }

}  // namespace kegloop
