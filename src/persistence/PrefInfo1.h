// The preference singleton of the main scene: progress per level and chapter, sound
// switches and owned skins. It stores itself in `Instance` when it wakes and marks skin 0 as
// owned at every wake. All its state is in the store, so it is safe to call through any
// instance; the game reaches it as PrefInfo1::Instance.
#pragma once

#include "engine/core/Component.h"
#include "game/types/GameMode.h"

namespace kegloop {

class PrefInfo1 : public engine::Component {
    ENGINE_COMPONENT(PrefInfo1)
public:
    static inline PrefInfo1* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Keeps the best star count: a lower `star` leaves the stored one.
    void SetStarOfLevel(int level, int star, GameMode mode);
    int GetStar(int level, GameMode mode);
    /// Stores `x` only when it is above the stored value.
    void SetCurrentLevel(int x, GameMode mode);
    int GetCurrentLevel(GameMode mode);
    void IncreaseLevelFinished(GameMode mode);
    int GetLevelFinished(GameMode mode);
    /// 0 not finished, 1 skipped, 2 won; a won level stays won, and winning a skipped one
    /// takes it off the skip count.
    void SaveStateLevel(int level, int state);
    int GetStateLevel(int level);
    /// Adds `x` (negative subtracts) to the skip count.
    void SetTotalSkipLevel(int x);
    int GetTotalSkipLevel();
    /// Unlocks chapter `x` (up to the number of chapters) and refreshes its menu button.
    void SetChapterState(int x);
    /// 0 unlocked, 1 locked, 2 premium waiting to open.
    int GetChapterState(int x);
    /// Unlocks every chapter; the argument is not used.
    void OnBuyAllChapter(int totalChapter);
    /// Opens chapter 1, marks chapters from `x` (at most 20) on as premium, and opens the
    /// next chapter once the Normal progress is a whole number of chapters.
    void InitChapterState(int x);
    int GetCurrentPremiumChapter();
    void SetCurrentPremiumChapter(int x);
    void SaveSound(int x);
    int GetSound();
    void SaveSfx(int x);
    int GetSfx();
    /// Marks ball skin `x` as owned; skin 0 is always owned.
    void SetBall(int x);
    int GetBall(int x);
    void SetCurrentBall(int x);
    int GetCurrentBall();
    void SetPin(int x, bool active);
    /// 1 when pin skin `x` is owned; skin 0 is always owned.
    int GetPin(int x);
    void SetCurrentPin(int x);
    int GetCurrentPin();
    void SetSkin(int x);
    int GetSkin(int x);
    void SetCurrentSkin(int x);
    int GetCurrentSkin();

    /// The number of Normal chapters (the app controller's `chapterTotal`).
    static int ChapterTotal();
};

}  // namespace kegloop
