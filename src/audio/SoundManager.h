// The game's one audio component: a music source and an effects source, every clip of the
// game in named fields, one operation per game sound, the player's two switches and the
// level music that follows one random track with another.
//
// Muting is carried by the source volumes: a switched-off source has volume 0, and no
// operation that sets a level raises a 0. Only UpdatePitch (after a switch is stored)
// changes a 0.
//
// Departures from the plain reading, on purpose:
//  - PlayMenuTheme ends the game-theme follower only; a pending fuse reset survives it
//    (stopping every routine left the fuse silent for the rest of the run).
//  - The theme asked for last is remembered while the music is off, so switching the
//    music on plays it (in a level, switching on used to leave the music silent).
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace kegloop {

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    using Clip = engine::AudioClipRef;
    using Clips = std::vector<engine::AudioClipRef>;

    static SoundManager* Instance;

    engine::Ref<engine::AudioSource> sound;  ///< music; a second source on this node when unset
    engine::Ref<engine::AudioSource> sfx;    ///< effects; a source on this node when unset

    Clips menuThemes, gameThemes;  ///< tracks picked at random for the menus and for levels
    Clips pinKnockSFXs;            ///< pins going down (the level map's throttled knock)
    Clips sliceSFXs;               ///< a swipe released
    Clips readySliceSFXs;          ///< a swipe armed
    Clips coins;                   ///< coin count-up variants

    Clip button, openGame, winGame, gameOver, fuseSFX, respawnSFX, fireWork, fireWorkFly, fireWorkAcive,
        starAppear, coin, objVObj, spring, objVBallon, teleport, water, boom, endChapter, dance, slap, alarm,
        girlLaugh, falling;
    Clips stickAudio;  ///< [0] laugh, [1] caught thief, [2] hurt, [3] whistle
    Clips stickAngry;  ///< three angry takes; Stick never plays one twice in a row

    bool canPlayFUseSFX = true;  ///< the fuse sound may play (false for 1 s after one)
    int whistleRan = 0;          ///< calls of Whistle so far
    int temp = -1;               ///< index picked by the last Stick or RandomStick
    bool isPause = false;        ///< the game theme is ducked for an interruption
    float sfxPitch = 1, soundPitch = 1;  ///< the two switches as read at start

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Switches and general operations ---------------------------------------------------
    /// Effects volume = the effects switch, music volume = the music switch (0 or 1).
    /// Switching the music on plays the theme asked for last when nothing plays.
    void UpdatePitch();
    /// Plays `clip` once on the effects source at `vol` × its volume, if effects are on.
    void PlaySFX(const engine::AudioClipRef& clip, float vol);
    /// Stops everything playing on the effects source.
    void StopSFX();
    /// Music volume = `vol`.
    void SetVol(float vol);

    // Named sounds ------------------------------------------------------------------------
    void ButtonSfx();
    void OpenGame();
    void WinGame();
    void PlayFireWork();  ///< at the current effects volume
    void FireWork();
    void FireWorkFly();  ///< stops the other effects first
    void FireWorkActive();
    void EndChapter();  ///< at 0.7
    void StarAppear();  ///< at 0.8
    void Coin();
    void CoinSFX();  ///< a random take of `coins`
    void ObjVObj();
    void Spring();
    void Teleport();
    void WaterDrop();
    void Boom();
    void Respawn();  ///< at the current effects volume
    /// The bomb fuse at 0.5, at most once a second (several bombs lighting together).
    void FuseSFX();
    void ResetFuse();
    /// The offline-advertisement music: `dance` on the music source.
    void Ads();
    void GameOver();
    void Balloon();
    void Falling();
    void Laugh();
    void CatchedThief();
    void StickHurt();
    void Slap();
    void GirlLaugh();
    void Alarm();  ///< at 0.5
    /// 0.8 on calls 0, 3, 6, …; 0.1 otherwise.
    void Whistle();
    /// A take of `stickAngry` other than the last one.
    void Stick();

    // Music ------------------------------------------------------------------------------
    /// A random menu track, looping at 0.6; ends the game-theme follower.
    void PlayMenuTheme();
    /// Resumes a ducked game theme, or starts a random game track at 0.6 and its follower.
    void PlayGameTheme();
    /// Ducks the game theme to 0.2 (win screen, granted skip).
    void PauseGameTheme();
    void StopMusic();  ///< pauses the music source
    void PlayMusic();  ///< resumes it
    /// The pause button: stops the effects, plays `button`, freezes the music (pitch 0).
    void PauseSound();
    /// Unfreezes the music (pitch 1).
    void ContinueSound();
    /// Plays the clip assigned to the effects source itself.
    void ContinueGameSound();
    /// Clears the clip assigned to the effects source.
    void Stop();
    /// An int in [min, max) other than `temp`, stored in `temp`.
    int RandomStick(int min, int max);

    /// The music is switched on (the stored switch; on when there is no preference store).
    bool MusicOn() const;
    /// The effects are switched on.
    bool SfxOn() const;

private:
    enum class Theme { None, Menu, Game };
    // Sets the effects volume to `level` unless it is 0, then plays `clip` once.
    void PlayAt(const engine::AudioClipRef& clip, float level, bool stopFirst = false);
    const engine::AudioClipRef* Pick(const Clips& clips) const;
    engine::Routine FollowGameTheme();

    engine::RoutineId follower_{};
    Theme asked_ = Theme::None;
};

}  // namespace kegloop
