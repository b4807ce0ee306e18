/*
 * Connects the game's own types to the engine: layer names, game content, callbacks between
 * modules, enum names for content, and the component classes the registry can hold.
 * RegisterEveryComponent is the guarded entry; it registers the engine's components, then passes
 * the same global registry to RegisterGameComponents, which does its setup calls before adding
 * types. The callbacks are installed here but look up their targets when they run, so no screen or
 * controller has to exist during registration.
 */
#include "app/GameComponents.h"

#include "ads/PromoteController.h"
#include "ads/WatchAdPanel.h"
#include "app/Controller.h"
#include "app/framework/UIController.h"
#include "app/VersionUpdate.h"
#include "audio/SoundManager.h"
#include "economy/SpriteManager.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Node.h"
#include "game/content/GameContent.h"
#include "game/effects/BackGroundManager.h"
#include "game/effects/CameraFit.h"
#include "game/effects/CameraShake.h"
#include "game/effects/ColliderWithScreenSize.h"
#include "game/effects/ColorObjectController.h"
#include "game/effects/DestroyTimer.h"
#include "game/effects/EffectController.h"
#include "game/effects/EffectManager.h"
#include "game/effects/EffectType.h"
#include "game/effects/ExplodeEffect.h"
#include "game/effects/ExplodeFX.h"
#include "game/effects/Explosion.h"
#include "game/effects/FireWorkEndGameController.h"
#include "game/effects/ImpactEffect.h"
#include "game/effects/ImpactPinEffect.h"
#include "game/effects/ParticleController.h"
#include "game/effects/RopeCutEffect.h"
#include "game/effects/SparkParticles.h"
#include "game/levels/BallUIController.h"
#include "game/levels/DataLoader.h"
#include "game/levels/GameController.h"
#include "game/types/GameMode.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"
#include "game/levels/PinProgress.h"
#include "game/levels/SliceController.h"
#include "game/objects/Balloon.h"
#include "game/objects/Block.h"
#include "game/objects/BlockController.h"
#include "game/objects/Bomb.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/BoxingHand.h"
#include "game/objects/Cannon.h"
#include "game/objects/Conveyor.h"
#include "game/objects/Ground.h"
#include "game/objects/Hook.h"
#include "game/objects/MoveTrackingPoint.h"
#include "game/objects/MoveablePlatform.h"
#include "game/objects/PhysicBlock.h"
#include "game/objects/Pin.h"
#include "game/objects/Rope.h"
#include "game/objects/RopeHanger.h"
#include "game/objects/RopeLine.h"
#include "game/objects/RotateAroundObj.h"
#include "game/objects/RotateHook.h"
#include "game/objects/RotateLimitAngle.h"
#include "game/objects/RotateMySelf.h"
#include "game/objects/Fan.h"
#include "game/objects/Laser.h"
#include "game/objects/Saw.h"
#include "game/objects/ScrollTexture.h"
#include "game/objects/SpikeTrap.h"
#include "game/objects/WaterZone.h"
#include "game/objects/SpringBar.h"
#include "game/objects/SpringCompress.h"
#include "game/objects/SpringController.h"
#include "game/objects/SpringGround.h"
#include "game/objects/SpringPad.h"
#include "game/objects/TNT.h"
#include "game/objects/TeleportPortal.h"
#include "game/objects/TouchMove.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "services/DesktopAdSource.h"
#include "services/FireBaseManager.h"
#include "services/MasterAdsController.h"
#include "services/MasterControl.h"
#include "ui/Exit.h"
#include "ui/ContinuePanel.h"
#include "ui/GameOverPanel.h"
#include "ui/Get3StarController.h"
#include "ui/MessageController.h"
#include "ui/MessagePanel.h"
#include "ui/NotiComingSoon.h"
#include "ui/NotiNextChapter.h"
#include "ui/RatePanel.h"
#include "ui/UIManager.h"
#include "ui/AdsOffLineController.h"
#include "ui/ChallengeButtonManager.h"
#include "ui/HomeController.h"
#include "ui/LevelButtonManager.h"
#include "ui/MenuController.h"
#include "ui/NotiBuyChapter.h"
#include "ui/PausePanel.h"
#include "ui/PressButtons.h"
#include "ui/StarImgWinGame.h"
#include "ui/WinGamePanel.h"
#include "ui/RewardFly.h"
// Tutorials
#include "game/effects/CircleTutAnim.h"
#include "game/effects/HandTut.h"
#include "game/effects/SliceEvents.h"
#include "game/effects/TutController.h"
#include "game/effects/Tutorial.h"
#include "ui/tutlv1Panel.h"

namespace kegloop {

// Gives names to two layer numbers. RegisterGameComponents calls this first, so both names are in
// place before the game content is registered and before a game component type is added.
void NameGameLayers() {
    // Ropes and balloons sit on the layer the swipe cuts; screen-edge walls on their own.
    engine::Layers::SetName(8, "Rope");
    // Despite its name, this is the layer for the screen-edge walls.
    engine::Layers::SetName(9, "BackGround");
}

// Installs the calls that go from lower modules up to app and screen code. None of the lambdas
// captures anything: the saved version, Controller::Instance and SliceController::Instance are all
// read when the callback runs, so values or objects that appear after registration are still
// picked up.
void RegisterUpwardCalls() {
    // The remote settings' readers, in the order they re-read.
    MasterControl::AddRemoteConfigReader([] { VersionUpdate::UpdateVersion(PrefInfo::Get(PrefKey::Version)); });
    MasterControl::AddRemoteConfigReader([] { PromoteController::LoadDataGame(); });
    // Comes last of the three readers, so the pacing rules are reloaded after the version and
    // promotion data.
    MasterControl::AddRemoteConfigReader([] {
        // Instance is null until a controller has woken. Skipping the call then loses nothing,
        // since the controller reads its pacing rules itself on waking.
        if (Controller::Instance) Controller::Instance->LoadRule();
    });
    // A single slot, not a list: assigning it again would replace this gate. Both flags are passed
    // on unchanged, and the answer of WatchAdPanel::Check goes straight back to whoever calls the
    // slot.
    WinGamePanel::watchAdGate = [](bool isFromHome, bool isSkip) { return WatchAdPanel::Check(isFromHome, isSkip); };
    // The level's hints hear the swipe's cuts without including it.
    SliceEvents::SetRegistrar([](std::function<void()> listener) {
        // With no slice controller present, false reports that nothing was registered. The
        // listener was taken by value and is dropped here, so a caller that still wants the cuts
        // has to offer it again later.
        if (!SliceController::Instance) return false;
        // Moved rather than copied, because this lambda has no further use for the listener. It is
        // handed to the controller that is current at this moment.
        SliceController::Instance->RegisterSliceEvent(std::move(listener));
        // True means the listener was handed over, not that a cut has happened.
        return true;
    });
}

// Has no guard against a second call; running it twice would add the remote configuration readers
// twice, so go through RegisterEveryComponent. A new component class needs both its header above
// and an Add line here, since Add takes one type at a time.
void RegisterGameComponents(engine::ComponentRegistry& r) {
    NameGameLayers();
    RegisterGameContent();
    RegisterUpwardCalls();
    // Content may name these enums' values instead of giving numbers.
    engine::SetEnumNames<SegmentSelectionMode>({{"RoundRobin", 0}, {"Random", 1}});
    // The numbers are written out by hand and must stay equal to the enumerators' values. If
    // Shrink moved from 1 to 2 in the enum but not here, content naming "Shrink" would get
    // whichever mode then had 1.
    engine::SetEnumNames<LineOverflowMode>({{"Round", 0}, {"Shrink", 1}, {"Extend", 2}});
    engine::SetEnumNames<EffectType>({{"Explode", 0}, {"Impact", 1}, {"Rope", 2}, {"TNTExplode", 3}, {"Impact2", 4}});
    engine::SetEnumNames<GameMode>({{"Normal", 0}, {"Challenge", 1}, {"Time", 2}, {"Limit", 3}});
    // Content has to use these spellings as they stand, "BlueBery" included.
    engine::SetEnumNames<BlockType>({{"Default", 0}, {"BrownWood", 1}, {"Yellow", 2}, {"Orange", 3}, {"BlueBery", 4},
                                     {"Green", 5}, {"Lavender", 6}, {"Red", 7}, {"Grass", 8}, {"Brown", 9}, {"Wood", 10}});
    // Names are kept per enum type, so "Wood" can be 2 here and 10 in BlockType.
    engine::SetEnumNames<BlockMaterial>({{"Metal", 0}, {"Plastic", 1}, {"Wood", 2}});
    // Same four numbers as the direct enum further down, but capitalised here and lower case
    // there: "Up" belongs to this one, "up" to direct.
    engine::SetEnumNames<Block::GravityType>({{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}});
    // App and screens
    r.Add<Controller>();
    r.Add<HomeController>();
    // The chapter and level menus.
    r.Add<MenuController>();
    r.Add<ChapterButtonManager>();
    r.Add<ChapterButton>();
    r.Add<PreviewData>();
    r.Add<LevelButtonManager>();
    r.Add<LevelButton>();
    r.Add<LevelProgress>();
    r.Add<ChallengeButtonManager>();
    r.Add<ModeButton>();
    r.Add<NotiBuyChapter>();
    r.Add<AdsOffLineController>();
    r.Add<WinGamePanel>();
    r.Add<GameOverPanel>();
    r.Add<PausePanel>();
    r.Add<StarImgWinGame>();
    // Coins and the shop
    r.Add<X2Coin>();
    r.Add<RewardFly>();
    r.Add<Get3StarController>();
    r.Add<ContinuePanel>();
    // Ad pacing: the watch-ad gate
    r.Add<WatchAdPanel>();
    // Panel and button framework, press-animated buttons and the message popups
    r.Add<ButtonAnim>();
    r.Add<ButtonUI>();
    r.Add<ActiveControll>();
    r.Add<OnClickImg>();
    r.Add<NavigationBar>();
    r.Add<TopButton>();
    r.Add<BackButton>();
    r.Add<Home>();
    r.Add<HomePause>();
    r.Add<PauseButton>();
    r.Add<ReplayIG>();
    r.Add<ReplayBtn>();
    r.Add<SkipButton>();
    r.Add<ReplayWinGame>();
    r.Add<NextLevelWin>();
    r.Add<SelectChapter>();
    r.Add<ButtonPlayNow>();
    r.Add<NotiOnSetting>();
    r.Add<NotiOffSetting>();
    r.Add<Restore>();
    r.Add<NoAdsBtn>();
    r.Add<OnClickImgOG>();
    r.Add<Exit>();
    // One type serves several popups: Controller keeps two references to it, one for the no-ads
    // notice and one for general messages.
    r.Add<MessageController>();
    r.Add<MessagePanel>();
    r.Add<ThankPanel>();
    r.Add<NotiComingSoon>();
    r.Add<NotiNextChapter>();
    r.Add<RatePanel>();
    r.Add<UIManager>();
    r.Add<UIController>();
    // Level play
    r.Add<DataLoader>();
    r.Add<LevelGenerator>();
    r.Add<LevelMap>();
    // The map variants are added one by one beside LevelMap; adding LevelMap does not cover them.
    r.Add<HardChallengeLevelMap>();
    r.Add<TimeLevelMap>();
    r.Add<LimitLevelMap>();
    r.Add<GameController>();
    r.Add<GameUI>();
    r.Add<PinProgress>();
    r.Add<BallUIController>();
    r.Add<SliceController>();
    // Level objects
    r.Add<Pin>();
    r.Add<BowlingBall>();
    r.Add<Rope>();
    r.Add<RopeHanger>();
    r.Add<Hook>();
    r.Add<RotateHook>();
    r.Add<RopeLine>();
    r.Add<SpriteManager>();
    r.Add<Balloon>();
    // Portals and movers
    engine::SetEnumNames<direct>({{"up", 0}, {"down", 1}, {"left", 2}, {"right", 3}});
    r.Add<TeleportPortal>();
    r.Add<MoveablePlatform>();
    r.Add<TouchMove>();
    r.Add<MoveTrackingPoint>();
    r.Add<RotateAroundObj>();
    r.Add<RotateLimitAngle>();
    r.Add<RotateMySelf>();
    r.Add<ScrollTexture>();
    r.Add<Conveyor>();
    // Blocks
    r.Add<Block>();
    r.Add<PhysicBlock>();
    r.Add<BlockController>();
    r.Add<Ground>();
    // Launchers
    r.Add<SpringPad>();
    r.Add<BoxingHand>();
    r.Add<SpringBar>();
    r.Add<SpringController>();
    r.Add<SpringCompress>();
    r.Add<SpringGround>();
    // Explosives and cannon
    r.Add<Bomb>();
    r.Add<TNT>();
    r.Add<Cannon>();
    // Hazards and fields
    r.Add<Saw>();
    r.Add<Spike>();
    r.Add<SpikeTrap>();
    r.Add<Laser>();
    r.Add<Fan>();
    r.Add<WaterZone>();
    // Effects and sound
    r.Add<EffectManager>();
    r.Add<ImpactEffect>();
    r.Add<ImpactPinEffect>();
    r.Add<RopeCutEffect>();
    r.Add<ExplodeFX>();
    r.Add<Explosion>();
    r.Add<SparkParticles>();
    r.Add<ExplodeEffect>();
    r.Add<EffectController>();
    r.Add<ParticleController>();
    r.Add<FireWorkEndGameController>();
    r.Add<DestroyTimer>();
    r.Add<BackGroundManager>();
    r.Add<CameraShake>();
    r.Add<CameraFit>();
    r.Add<ColliderWithScreenSize>();
    r.Add<ColorObjectController>();
    // Tutorials
    r.Add<Tutorial>();
    r.Add<TutController>();
    r.Add<CircleTutAnim>();
    r.Add<HandTut>();
    r.Add<tutlv1Panel>();
    r.Add<SoundManager>();
    // Persistence and services
    r.Add<PrefInfo1>();
    r.Add<MasterControl>();
    r.Add<MasterAdsController>();
    // Added without a platform condition, so the type is registered in every build that compiles
    // this code.
    r.Add<DesktopAdSource>();
    r.Add<FireBaseManager>();
}

// The first call does all the work; later calls return at the flag, so several start-up paths may
// call it. The flag is a plain bool without locking, so calls should come from one thread.
void RegisterEveryComponent() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call during registration returns at once. It also
    // means that a registration cut short by an exception is not tried again.
    done = true;
    engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());
}

}  // namespace kegloop
