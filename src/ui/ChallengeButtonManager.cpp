/*
 * Shows the progress and lock state of the challenge modes and passes a tap on to the home screen.
 * Show refreshes the buttons through SetUp before the menu appears, so marks and counts match the
 * progress stored at that moment. The unlock table at the top serves both the lock marks here and
 * HomeController::PlayChallenge, which decides whether a mode may start.
 */
#include "ui/ChallengeButtonManager.h"

#include "app/framework/AppShell.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "ui/HomeController.h"
#include "ui/MenuBits.h"

namespace kegloop {

using namespace menubits;

namespace {
// In the order the locks are checked.
constexpr ModeUnlock kUnlocks[] = {
    {GameMode::Challenge, PrefKey::HardestLevelUnlock, "HARDEST CHALLENGE"},
    {GameMode::Time, PrefKey::TimeLevelUnlock, "HURRY UP! CHALLENGE"},
    {GameMode::Limit, PrefKey::LimitLevelUnlock, "LIMIT CHALLENGE"},
};
}  // namespace

// The pointer leads into a constant table, so it stays valid and the caller must not free it.
const ModeUnlock* FindModeUnlock(GameMode mode) {
    for (const ModeUnlock& u : kUnlocks)
        if (u.mode == mode) return &u;
    return nullptr;
}

int ModeThreshold(GameMode mode) {
    const ModeUnlock* u = FindModeUnlock(mode);
    return u ? PrefInfo::Get(u->key) : 0;
}

// ---- ModeButton -----------------------------------------------------------------------------

void ModeButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("mode", mode);
    v("levelText", levelText);
    v("progressImg", progressImg);
    v("completeMark", completeMark);
    v("lockMark", lockMark);
}

const engine::MethodTable* ModeButton::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods()).Add("PlayNow", &ModeButton::PlayNow);
    return &table;
}

void ModeButton::SetUp() {
    PrefInfo1* p = PrefInfo1::Instance;
    int c = p ? p->GetCurrentLevel(mode) : 0;
    int t = kegloop::GetTotalLevel(mode);
    SetText(levelText, std::to_string(c) + "/" + std::to_string(t));
    // 50 of 200 fills 0.25. A mode with no levels stays at 0, which avoids dividing by zero and
    // keeps the complete mark off.
    float fill = t > 0 ? float(c) / float(t) : 0;
    if (progressImg) progressImg->SetFillAmount(fill);
    Shown(completeMark, fill >= 1);
    bool test = AppShell::Instance && AppShell::Instance->isTest;
    // Strictly below: with a threshold of 30, 29 won Normal levels show the lock and 30 remove it.
    // Test mode or missing preferences leave the mark off.
    Shown(lockMark, !test && p && p->GetCurrentLevel(GameMode::Normal) < ModeThreshold(mode));
}

// Makes no lock check of its own: PlayChallenge refuses a locked mode with a message.
void ModeButton::PlayNow() {
    if (HomeController::Instance) HomeController::Instance->PlayChallenge(mode);
    else engine::Log::Error("ModeButton: no home screen");
}

// ---- ChallengeButtonManager -----------------------------------------------------------------

ChallengeButtonManager* ChallengeButtonManager::Instance = nullptr;

void ChallengeButtonManager::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("buttons", buttons);
}

const engine::MethodTable* ChallengeButtonManager::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Show", &ChallengeButtonManager::Show)
                                                 .Add("ToHome", &ChallengeButtonManager::ToHome);
    return &table;
}

void ChallengeButtonManager::Awake() {
    Instance = this;
    _transform = &node();
}
// Clears the pointer only while it is still this menu's, so a newer menu that has already
// registered stays reachable.
void ChallengeButtonManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ChallengeButtonManager::Show() {
    if (AppShell::Instance) AppShell::Instance->ShowTopBar(0);
    for (auto& b : buttons)
        if (b) b->SetUp();
    node().SetActive(true);
}

// Acts only when the menu is really on screen; under a switched-off parent its own active flag is
// left as it is.
void ChallengeButtonManager::Hide() {
    if (node().activeInHierarchy()) node().SetActive(false);
}

void ChallengeButtonManager::ToHome() {
    Hide();
    if (HomeController::Instance) HomeController::Instance->Show();
}

}  // namespace kegloop
