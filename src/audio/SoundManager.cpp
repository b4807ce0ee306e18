/*
 * Plays the game's music and effects through two audio sources held by one component. Most named
 * sounds go through PlayAt, which sets the level of the effects source and then plays one clip,
 * while PlaySFX plays a caller's clip at whatever level is already there. The two theme methods
 * note their request in asked_ before looking at the music switch, so UpdatePitch can start that
 * theme once the switch is on. Game themes do not loop; a coroutine polls the music source and
 * asks for another track when one ends. Awake has to run first, because it fills in missing
 * sources.
 */
#include "audio/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {

SoundManager* SoundManager::Instance = nullptr;

// The strings are the keys the visitor receives, and they repeat the member spelling exactly, as
// in "fireWorkAcive". asked_ and follower_ are not visited, being state of the current run only.
void SoundManager::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("sound", sound);
    v("sfx", sfx);
    v("menuThemes", menuThemes);
    v("gameThemes", gameThemes);
    v("pinKnockSFXs", pinKnockSFXs);
    v("sliceSFXs", sliceSFXs);
    v("readySliceSFXs", readySliceSFXs);
    v("coins", coins);
    v("button", button);
    v("openGame", openGame);
    v("winGame", winGame);
    v("gameOver", gameOver);
    v("fuseSFX", fuseSFX);
    v("respawnSFX", respawnSFX);
    v("fireWork", fireWork);
    v("fireWorkFly", fireWorkFly);
    v("fireWorkAcive", fireWorkAcive);
    v("starAppear", starAppear);
    v("coin", coin);
    v("objVObj", objVObj);
    v("spring", spring);
    v("objVBallon", objVBallon);
    v("teleport", teleport);
    v("water", water);
    v("boom", boom);
    v("endChapter", endChapter);
    v("dance", dance);
    v("slap", slap);
    v("alarm", alarm);
    v("girlLaugh", girlLaugh);
    v("falling", falling);
    v("stickAudio", stickAudio);
    v("stickAngry", stickAngry);
    v("canPlayFUseSFX", canPlayFUseSFX);
    v("whistleRan", whistleRan);
    v("temp", temp);
    v("isPause", isPause);
    v("sfxPitch", sfxPitch);
    v("soundPitch", soundPitch);
}

// The table is built once, on the first call, from the base class's entries plus these. FuseSFX
// hands "ResetFuse" to Invoke as a string, so renaming a method means changing such strings too;
// the compiler does not check them.
const engine::MethodTable* SoundManager::Methods() const {
    // Scene animations and buttons call the named sounds by name.
    static const engine::MethodTable t = engine::MethodTable(Component::Methods())
                                             .Add("UpdatePitch", &SoundManager::UpdatePitch)
                                             .Add("StopSFX", &SoundManager::StopSFX)
                                             .Add("SetVol", &SoundManager::SetVol)
                                             .Add("ButtonSfx", &SoundManager::ButtonSfx)
                                             .Add("OpenGame", &SoundManager::OpenGame)
                                             .Add("WinGame", &SoundManager::WinGame)
                                             .Add("PlayFireWork", &SoundManager::PlayFireWork)
                                             .Add("FireWork", &SoundManager::FireWork)
                                             .Add("FireWorkFly", &SoundManager::FireWorkFly)
                                             .Add("FireWorkActive", &SoundManager::FireWorkActive)
                                             .Add("EndChapter", &SoundManager::EndChapter)
                                             .Add("StarAppear", &SoundManager::StarAppear)
                                             .Add("Coin", &SoundManager::Coin)
                                             .Add("CoinSFX", &SoundManager::CoinSFX)
                                             .Add("ObjVObj", &SoundManager::ObjVObj)
                                             .Add("Spring", &SoundManager::Spring)
                                             .Add("Teleport", &SoundManager::Teleport)
                                             .Add("WaterDrop", &SoundManager::WaterDrop)
                                             .Add("Boom", &SoundManager::Boom)
                                             .Add("Respawn", &SoundManager::Respawn)
                                             .Add("FuseSFX", &SoundManager::FuseSFX)
                                             .Add("ResetFuse", &SoundManager::ResetFuse)
                                             .Add("Ads", &SoundManager::Ads)
                                             .Add("GameOver", &SoundManager::GameOver)
                                             .Add("Balloon", &SoundManager::Balloon)
                                             .Add("Falling", &SoundManager::Falling)
                                             .Add("Laugh", &SoundManager::Laugh)
                                             .Add("CatchedThief", &SoundManager::CatchedThief)
                                             .Add("StickHurt", &SoundManager::StickHurt)
                                             .Add("Slap", &SoundManager::Slap)
                                             .Add("GirlLaugh", &SoundManager::GirlLaugh)
                                             .Add("Alarm", &SoundManager::Alarm)
                                             .Add("Whistle", &SoundManager::Whistle)
                                             .Add("Stick", &SoundManager::Stick)
                                             .Add("PlayMenuTheme", &SoundManager::PlayMenuTheme)
                                             .Add("PlayGameTheme", &SoundManager::PlayGameTheme)
                                             .Add("PauseGameTheme", &SoundManager::PauseGameTheme)
                                             .Add("StopMusic", &SoundManager::StopMusic)
                                             .Add("PlayMusic", &SoundManager::PlayMusic)
                                             .Add("PauseSound", &SoundManager::PauseSound)
                                             .Add("ContinueSound", &SoundManager::ContinueSound)
                                             .Add("ContinueGameSound", &SoundManager::ContinueGameSound)
                                             .Add("Stop", &SoundManager::Stop);
    return &t;
}

void SoundManager::Awake() {
    Instance = this;
    // Effects are resolved before music, so a lone source on the node becomes the effects source
    // and the music gets a new one. If that source is already assigned to `sound`, it is rejected
    // here and a new one is added, which keeps the two volumes independent.
    if (!sfx) {
        auto* own = node().GetComponent<engine::AudioSource>();
        sfx = own && own != sound.Get() ? own : node().AddComponent<engine::AudioSource>();
    }
    if (!sound) sound = node().AddComponent<engine::AudioSource>();
}

void SoundManager::Start() {
    sfxPitch = float(SfxOn() ? 1 : 0);
    soundPitch = float(MusicOn() ? 1 : 0);
    UpdatePitch();
}

void SoundManager::OnDestroy() {
    // Another manager may have taken over Instance in its own Awake; the comparison keeps this one
    // from clearing it.
    if (Instance == this) Instance = nullptr;
}

// Only a stored 1 counts as on. PlaySFX asks the store on each call, whereas PlayAt goes by the
// source volume, so a changed switch reaches the named sounds only after UpdatePitch.
bool SoundManager::MusicOn() const { return PrefInfo1::Instance ? PrefInfo1::Instance->GetSound() == 1 : true; }
bool SoundManager::SfxOn() const { return PrefInfo1::Instance ? PrefInfo1::Instance->GetSfx() == 1 : true; }

// --- switches ---------------------------------------------------------------------------

void SoundManager::UpdatePitch() {
    const bool musicOn = MusicOn();
    if (sfx) sfx->SetVolume(SfxOn() ? 1.0f : 0.0f);
    if (!sound) return;
    // The volume has to be set before a theme starts: the theme methods leave a volume of 0 alone,
    // so in the other order the new track would play unheard.
    sound->SetVolume(musicOn ? 1.0f : 0.0f);
    // A track that kept running while muted simply becomes audible again. A theme is started only
    // when the source is idle, and with asked_ still None nothing starts.
    if (!musicOn || sound->isPlaying()) return;
    if (asked_ == Theme::Game) PlayGameTheme();
    else if (asked_ == Theme::Menu) PlayMenuTheme();
}

void SoundManager::PlaySFX(const engine::AudioClipRef& clip, float vol) {
    if (!SfxOn() || !sfx) return;
    // `vol` scales the source's own volume, which keeps the level of the last PlayAt. After Alarm
    // has left 0.5, a clip played here with `vol` 0.5 comes out at 0.25.
    if (clip.Get()) sfx->PlayOneShot(clip, vol);
}

void SoundManager::StopSFX() {
    if (!sfx) engine::Log::Error("SoundManager: no effects source to stop");
    else sfx->Stop();
    engine::Log::Info("StopSFX");
}

void SoundManager::SetVol(float vol) {
    if (sound) sound->SetVolume(vol);
}

// --- named sounds -----------------------------------------------------------------------

void SoundManager::PlayAt(const engine::AudioClipRef& clip, float level, bool stopFirst) {
    if (stopFirst) StopSFX();
    if (!sfx) return;
    // A volume of 0 means the effects are switched off, so it is never raised here. Otherwise the
    // level stays on the source after the clip and also applies to later sounds that set none of
    // their own, such as Respawn.
    if (sfx->volume != 0) sfx->SetVolume(level);
    if (clip.Get()) sfx->PlayOneShot(clip, 1);
}

const engine::AudioClipRef* SoundManager::Pick(const Clips& clips) const {
    if (clips.empty()) return nullptr;
    // The upper bound is exclusive, so three clips give index 0, 1 or 2. The pointer refers into
    // the list itself and holds only while that list is unchanged.
    return &clips[size_t(engine::Random::Range(0, int(clips.size())))];
}

void SoundManager::ButtonSfx() {
    // PlayAt skips a missing source or clip without a word, so both cases are logged here first.
    if (!sfx) {
        engine::Log::Error("SoundManager: no effects source for the button sound");
        return;
    }
    if (!button.Get()) engine::Log::Error("SoundManager: the button clip is missing");
    PlayAt(button, 1);
}

void SoundManager::OpenGame() { PlayAt(openGame, 1); }
void SoundManager::WinGame() { PlayAt(winGame, 1); }
void SoundManager::PlayFireWork() {
    if (sfx && fireWork.Get()) sfx->PlayOneShot(fireWork, 1);
}
void SoundManager::FireWork() { PlayAt(fireWork, 1); }
void SoundManager::FireWorkFly() { PlayAt(fireWorkFly, 1, true); }
void SoundManager::FireWorkActive() { PlayAt(fireWorkAcive, 1); }
void SoundManager::EndChapter() { PlayAt(endChapter, 0.7f); }
void SoundManager::StarAppear() { PlayAt(starAppear, 0.8f); }
void SoundManager::Coin() { PlayAt(coin, 1); }
void SoundManager::CoinSFX() {
    // Leaving early when effects are off also saves the random draw; PlaySFX would refuse the clip
    // anyway.
    if (!SfxOn()) return;
    if (const auto* c = Pick(coins)) PlaySFX(*c, 1);
}
void SoundManager::ObjVObj() { PlayAt(objVObj, 1); }
void SoundManager::Spring() { PlayAt(spring, 1); }
void SoundManager::Teleport() { PlayAt(teleport, 1); }
void SoundManager::WaterDrop() { PlayAt(water, 1); }
void SoundManager::Boom() { PlayAt(boom, 1); }
void SoundManager::Respawn() {
    if (sfx && respawnSFX.Get()) sfx->PlayOneShot(respawnSFX, 1);
}

void SoundManager::FuseSFX() {
    if (!canPlayFUseSFX) return;
    // The flag drops before the clip is checked, so a call with nothing to play also starts the
    // one-second wait. With calls at 0, 0.4 and 1.2 s, the first and third get through and the
    // second is ignored.
    canPlayFUseSFX = false;
    if (sfx && fuseSFX.Get()) sfx->PlayOneShot(fuseSFX, 0.5f);
    Invoke("ResetFuse", 1.0f);
}
void SoundManager::ResetFuse() { canPlayFUseSFX = true; }

void SoundManager::Ads() {
    // No switch is checked, because a muted source has volume 0 and stays silent. The loop setting
    // is the one the last theme left, and asked_ keeps naming that theme.
    if (!sound) return;
    sound->SetClip(dance);
    sound->Play();
}

void SoundManager::GameOver() { PlayAt(gameOver, 1); }
void SoundManager::Balloon() { PlayAt(objVBallon, 1); }
void SoundManager::Falling() { PlayAt(falling, 1); }

namespace {
// At returns a reference, so its fallback needs an object that outlives the call. An index past
// the end yields this empty clip, which PlayAt then skips.
const engine::AudioClipRef kNone;
const engine::AudioClipRef& At(const SoundManager::Clips& clips, size_t i) { return i < clips.size() ? clips[i] : kNone; }
}  // namespace

void SoundManager::Laugh() { PlayAt(At(stickAudio, 0), 1); }
void SoundManager::CatchedThief() { PlayAt(At(stickAudio, 1), 1, true); }
void SoundManager::StickHurt() { PlayAt(At(stickAudio, 2), 1); }
void SoundManager::Slap() { PlayAt(slap, 1, true); }
void SoundManager::GirlLaugh() { PlayAt(girlLaugh, 1, true); }
void SoundManager::Alarm() { PlayAt(alarm, 0.5f); }

void SoundManager::Whistle() {
    // The count is read before it is raised, so the very first whistle is a loud one.
    float level = whistleRan % 3 == 0 ? 0.8f : 0.1f;
    ++whistleRan;
    PlayAt(At(stickAudio, 3), level);
}

void SoundManager::Stick() {
    // The range is fixed at three takes. With a shorter stickAngry, an index past its end plays
    // nothing.
    int i = RandomStick(0, 3);
    PlayAt(At(stickAngry, size_t(i)), 1);
}

int SoundManager::RandomStick(int min, int max) {
    if (max - min < 2) {  // one choice (or none): redrawing could never differ
        temp = min;
        return temp;
    }
    int i;
    // At least two values are possible here, so a draw different from `temp` always exists. With
    // `temp` 1 and the range 0 to 3, a drawn 1 is thrown away and a 0 or 2 is kept. The initial -1
    // lies outside Stick's range, so its first draw is accepted at once.
    do i = engine::Random::Range(min, max);
    while (i == temp);
    temp = i;
    return temp;
}

// --- music ------------------------------------------------------------------------------

void SoundManager::PlayMenuTheme() {
    asked_ = Theme::Menu;
    if (!MusicOn() || !sound) return;
    engine::Log::Info("->>>>>>>>>>>>>>>>>>>>>>>>>PLAY MENU THEME");
    // If the flag stayed set, the next PlayGameTheme would resume the menu track instead of
    // picking a game track.
    isPause = false;
    if (const auto* track = Pick(menuThemes)) sound->SetClip(*track);
    if (sound->volume != 0) sound->SetVolume(0.6f);
    sound->SetLoop(true);
    sound->Play();
    // A follower left running would start a game theme over the menu as soon as it found the
    // source idle.
    if (follower_) StopCoroutine(follower_);
    follower_ = {};
}

void SoundManager::PlayGameTheme() {
    asked_ = Theme::Game;
    if (!MusicOn() || !sound) return;
    // After PauseGameTheme the current track and its follower are kept, so this path neither draws
    // a track nor starts a second follower.
    if (isPause) {
        sound->Resume();
        isPause = false;
        return;
    }
    if (const auto* track = Pick(gameThemes)) sound->SetClip(*track);
    if (sound->volume != 0) sound->SetVolume(0.6f);
    // Looping must be off, or the track would never end and the follower would never move on to
    // another.
    sound->SetLoop(false);
    sound->Play();
    // Stopping the old follower first keeps a single one alive, however often the theme is
    // requested.
    if (follower_) StopCoroutine(follower_);
    follower_ = {};
    // A track that cannot play would have the follower start the next one at once, forever.
    if (!sound->isPlaying()) {
        engine::Log::Warning("SoundManager: no game theme plays; the level stays without music");
        return;
    }
    follower_ = StartCoroutine(FollowGameTheme());
}

engine::Routine SoundManager::FollowGameTheme() {
    for (;;) {
        if (!sound || !sound->isPlaying()) {
            // The id is cleared before the call because PlayGameTheme stops the routine stored
            // there, which would be this one while it is still running. If the music has been
            // switched off, PlayGameTheme returns early and no follower remains until a theme
            // starts again.
            follower_ = {};
            PlayGameTheme();  // a new track and a new follower
            co_return;
        }
        // The source is checked once a second, so the gap between two tracks can last up to about
        // a second.
        co_await engine::Wait::Seconds(1.0f);
    }
}

void SoundManager::PauseGameTheme() {
    if (!MusicOn() || !sound) return;
    // Playback goes on, only quieter, and a muted source stays at 0. The flag below tells the next
    // PlayGameTheme to keep this track.
    if (sound->volume != 0) sound->SetVolume(0.2f);
    isPause = true;
}

void SoundManager::StopMusic() {
    if (MusicOn() && sound) sound->Pause();
}

void SoundManager::PlayMusic() {
    if (MusicOn() && sound) sound->Resume();
}

void SoundManager::PauseSound() {
    // The effects stop before the button sound starts; the other way round the click would be cut
    // off.
    if (sfx) sfx->Stop();
    PlayAt(button, 1);
    if (sound) sound->SetPitch(0);
}

void SoundManager::ContinueSound() {
    if (sound) sound->SetPitch(1);
}

void SoundManager::ContinueGameSound() {
    if (sfx) sfx->Play();
}

void SoundManager::Stop() {
    if (sfx) sfx->SetClip(std::shared_ptr<engine::AudioClip>{});
    engine::Log::Info("Stop ", engine::Time::time());
}

}  // namespace kegloop
