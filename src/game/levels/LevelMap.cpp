/*
 * Runs the attempts at one level, from cloning the template to reporting the outcome. SetUp drops
 * the old clone, makes sure the template is known, attaches a new clone, zeroes the counters and
 * starts the short freeze. During play, pins report to Check and balls to CheckBallFalling. Enough
 * pins end in Finish, which tells the listener; the last dead ball goes straight to the
 * GameController instead.
 */
#include "game/levels/LevelMap.h"

#include "audio/PlaySFX.h"
#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/levels/GameController.h"
#include "game/levels/LevelScreens.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/Pin.h"
#include "game/types/GameMode.h"

namespace kegloop {

using engine::Log;
using engine::Node;

void LevelMap::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("tempMap", tempMap);
    v("requirePin", requirePin);
    v("totalBall", totalBall);
    v("levelSub", levelSub);
}

const engine::MethodTable* LevelMap::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("ResetPinKnockSFX", &LevelMap::ResetPinKnockSFX);
    return &table;
}

// Returns true once a template is found, even when it has no "Dynamic" node; callers must test
// dynamicObj separately. The template is switched off here so that only its clones play.
bool LevelMap::FindTemplate() {
    if (node().ChildCount() == 0) {
        Log::Error("LevelMap ", node().Path(), ": no level template (child 0); the level stays empty");
        return false;
    }
    Node* temp = node().GetChild(0);
    tempMap = temp;
    temp->SetActive(false);
    Node* dyn = temp->FindChild("Dynamic");
    if (!dyn) {
        Log::Error("LevelMap ", node().Path(), ": the template has no \"Dynamic\" node; the level has no balls");
        return true;
    }
    dynamicObj = dyn;
    dyn->SetActive(false);
    return true;
}

void LevelMap::Init() {
    if (isInit) return;
    isInit = true;
    if (!tempMap) {
        // Balls are counted only when the template had to be searched for; with tempMap set by the
        // scene, the scene's totalBall stands.
        if (FindTemplate() && dynamicObj) totalBall = int(dynamicObj->GetComponentsInChildren<BowlingBall>(true).size());
    }
    if (!tempMap) return;
    if (Node* statics = tempMap->FindChild("Static")) {
        // The pins under "Static" replace whatever requirePin the scene gave.
        requirePin = int(statics->GetComponentsInChildren<Pin>(true).size());
    } else {
        Log::Error("LevelMap ", node().Path(), ": the template has no \"Static\" node; no pin is required");
        requirePin = 0;
    }
    if (!tempMap->FindChild("Dynamic")) {
        // Keep the clone's first child the "Dynamic" one, as every attempt expects.
        Node* dyn = tempMap->AddChild("Dynamic");
        dyn->SetSiblingIndex(0);
        dynamicObj = dyn;
    }
}

void LevelMap::Attach(Node*) {
    if (!tempMap) FindTemplate();
    if (!tempMap) return;
    Node* clone = scene().Instantiate(tempMap.Get(), &node());
    // The counter t is not reset between attempts, so successive clones are named map0, map1 and
    // so on.
    clone->SetName("map" + std::to_string(t));
    content = clone;
    // The clone's pins and balls report to this map.
    for (Pin* pin : clone->GetComponentsInChildren<Pin>(true)) pin->levelMap = this;
    for (BowlingBall* ball : clone->GetComponentsInChildren<BowlingBall>(true)) ball->levelMap = this;
    // Relies on "Dynamic" being the template's first child. FindTemplate switched that node off,
    // so the clone's copy has to be switched on explicitly.
    dynamicContent = clone->ChildCount() > 0 ? clone->GetChild(0) : nullptr;
    if (dynamicContent) dynamicContent->SetActive(true);
    t += 1;
    clone->SetActive(true);
    if (dynamicContent) dynamicContent->SetActive(true);
}

void LevelMap::SetUp(const LevelData& data, IOnLevelFinished* listener) {
    listenner = listener;
    levelData = data;
    // The old clone goes first, and Init must precede Attach because it counts pins and may add
    // "Dynamic" to the template that Attach copies.
    Clean();
    Init();
    Attach(tempMap.Get());
    currentDeadBall = 0;
    currentPin = 0;
    Active();
}

namespace {

// Destroys at the end of the frame, but switches off at once: the old attempt's pins and
// balls must not report to the new one during the rest of this frame.
void Drop(engine::Ref<Node>& n) {
    if (Node* node = n.Get()) {
        node->SetActive(false);
        node->scene().Destroy(node);
    }
    n.Reset();
}

}  // namespace

void LevelMap::Clean() {
    Drop(content);
    // This node is a child of content, and destruction waits for the end of the frame, so it can
    // still be reached here; the call also clears the reference.
    Drop(dynamicContent);
}

void LevelMap::Active() {
    node().SetActive(true);
    // An earlier freeze left running would restart the clock too soon: begun 0.1 s before this
    // one, it would cut the new 0.2 s freeze in half.
    if (freeze_) StopCoroutine(freeze_);
    freeze_ = StartCoroutine(Freeze());
}

engine::Routine LevelMap::Freeze() {
    freezing_ = true;
    engine::Time::SetTimeScale(0);
    // The wait must use real time, since scaled time stands still at time scale 0 and a scaled
    // wait would not end.
    co_await engine::Wait::SecondsRealtime(LEVEL_WAIT_TIME);
    // Paused during the freeze: the clock stays stopped until the pause panel lets go.
    if (!ILevelFlow::Instance || !ILevelFlow::Instance->IsPausing()) engine::Time::SetTimeScale(1);
    freezing_ = false;
}

void LevelMap::Deactive() { node().SetActive(false); }

void LevelMap::OnDisable() {
    // Deactivation stops this map's routines: a freeze or a sound throttle cut short
    // must not leave the clock stopped or the knock sound silent.
    if (freezing_) {
        engine::Time::SetTimeScale(1);
        freezing_ = false;
    }
    freeze_ = {};
    canPlayPinKnocSFX = true;
}

void LevelMap::OnDestroy() {
    // If OnDisable ran first, freezing_ is already false and the clock is left alone.
    if (freezing_) engine::Time::SetTimeScale(1);
    freezing_ = false;
}

void LevelMap::HideLevel() {
    Drop(content);
    node().SetActive(false);
}

// Counts calls, not particular pins, so a pin must report only once per attempt. With requirePin
// 3, the third call wins.
void LevelMap::Check() {
    currentPin += 1;
    PlayPinKnockSFX();
    if (currentPin >= requirePin) {
        totalEarnedStar = 3;
        Finish();
    }
}

void LevelMap::CheckBallFalling(BowlingBall*) {
    currentDeadBall += 1;
    if (currentDeadBall >= totalBall) {
        if (GameController::Instance) GameController::Instance->GameOver();
        else Log::Error("LevelMap ", node().Path(), ": the last ball died but there is no GameController");
    }
}

// Lets one knock sound through per second: after a knock at 0 s, one at 0.4 s is silent and one at
// 1.2 s sounds again.
void LevelMap::PlayPinKnockSFX() {
    if (!canPlayPinKnocSFX) return;
    canPlayPinKnocSFX = false;
    if (SoundManager::Instance) PlayRandomSFX(SoundManager::Instance->pinKnockSFXs, 1);
    Invoke("ResetPinKnockSFX", 1.0f);
}

void LevelMap::ResetPinKnockSFX() { canPlayPinKnocSFX = true; }

void LevelMap::Finish() {
    if (listenner) listenner->OnFinished(this, totalEarnedStar, false);
}

}  // namespace kegloop
