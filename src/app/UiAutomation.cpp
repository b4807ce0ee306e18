/*
 * Plays input into the running application by adding pointer events to its input script, so
 * presses go through the usual input handling. Each LateAdvance looks at the front of the tap
 * queue: FindTapTarget walks the scene tree, and a match becomes a press and a release on coming
 * frames. Autoplay hangs on GameController's set-up callback instead, fetches the level's solution
 * through a cache and schedules all its swipes and taps at once. Both write to the same script and
 * number frames as the scene does.
 */
#include "app/UiAutomation.h"

#include "app/framework/PressAnimatedButton.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/levels/GameController.h"

namespace kegloop {

using engine::Log;

// Cuts the suffixes off from the right, so their order is fixed: "LevelButton#3@120" gives frame
// 120, then index 3, then target "LevelButton". "Skip@120#2" is refused, because everything after
// the @ has to be digits.
std::optional<TapTarget> ParseTapTarget(const std::string& text, std::string& why) {
    TapTarget t;
    t.text = text;
    std::string rest = text;
    auto number = [&](size_t at, int lo, int& out) {
        std::string digits = rest.substr(at + 1);
        // Checking for digits only, eight at most, keeps std::stoi from throwing: the largest
        // value, 99999999, fits an int. A sign is refused as well.
        if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= lo;
    };
    if (size_t at = rest.find('@'); at != std::string::npos) {
        if (!number(at, 0, t.frame)) {
            why = "the frame after @ must be a whole number";
            return std::nullopt;
        }
        rest = rest.substr(0, at);
    }
    if (size_t hash = rest.find('#'); hash != std::string::npos) {
        if (!number(hash, 1, t.index)) {
            why = "the match after # must be a whole number from 1";
            return std::nullopt;
        }
        rest = rest.substr(0, hash);
    }
    if (rest.empty()) {
        why = "expected TARGET[#N][@FRAME] with TARGET a component type or a node name";
        return std::nullopt;
    }
    t.target = rest;
    return t;
}

namespace {

bool Matches(const engine::Node& n, const std::string& target, bool byType) {
    if (!byType) return n.name() == target;
    for (auto& c : n.components())
        if (target == c->TypeName()) return true;
    return false;
}

// A node counts as within itself; a null start gives false.
bool Within(const engine::Node* n, const engine::Node* root) {
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}

// Visible, interactive and on top under its centre.
bool TakesPress(engine::Scene& scene, engine::Node& n, engine::Vec2& centre) {
    // The centre is written before the last checks, so callers may use it only when the result is
    // true.
    auto* rt = n.GetComponent<engine::RectTransform>();
    if (!rt || !rt->IsActiveAndEnabled()) return false;
    // A node with neither kind of button passes this loop, so plain nodes can be tapped by name.
    for (auto& c : n.components()) {
        if (auto* b = dynamic_cast<PressAnimatedButton*>(c.get()); b && !b->interactable) return false;
        if (auto* b = dynamic_cast<engine::Button*>(c.get()); b && !b->interactable) return false;
    }
    rt->UpdateLayout();  // headless frames draw nothing, so nothing has laid the canvas out
    engine::Vec2 size = rt->rectSize();
    if (size.x <= 0 || size.y <= 0) return false;
    centre = rt->toScreen().Apply(rt->rectMin() + size * 0.5f);
    engine::Vec2 screen = engine::Input::ScreenSize();
    // The far edges are outside: on a screen 1080 wide, x = 1080 is refused and 1079 accepted.
    if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) return false;
    // The topmost hit may be a child of the node, such as a label on a button, so descendants
    // count as the node itself.
    engine::Node* hit = engine::UISystem::TargetFor(scene.System<engine::UISystem>().RaycastTop(centre));
    return hit && Within(hit, &n);
}

// Searches parents before children and skips inactive branches whole. The counter is shared by the
// entire walk and rises only for a match that takes a press now, which is why it stands last in
// the condition: for "#3", two pressable matches bring it to 2 and the next one is returned.
// Returning at once also keeps that node's centre from being overwritten.
engine::Node* Walk(engine::Scene& scene, engine::Node& n, const TapTarget& tap, bool byType, int& seen,
                   engine::Vec2& centre) {
    if (!n.activeInHierarchy()) return nullptr;
    if (Matches(n, tap.target, byType) && TakesPress(scene, n, centre) && ++seen == tap.index) return &n;
    for (size_t i = 0; i < n.children().size(); ++i)
        if (engine::Node* found = Walk(scene, *n.children()[i], tap, byType, seen, centre)) return found;
    return nullptr;
}

engine::Vec2 ToScreen(engine::Vec2 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return world;
    engine::Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

engine::InputScript* Script() {
    engine::Application* app = engine::Application::Current();
    return app ? &app->script() : nullptr;
}

}  // namespace

engine::Node* FindTapTarget(engine::Scene& scene, const TapTarget& tap, engine::Vec2* centre) {
    // A registered type name wins over a node that happens to have the same name; the choice holds
    // for the whole search.
    bool byType = engine::ComponentRegistry::Global().Has(tap.target);
    int seen = 0;
    engine::Vec2 at;
    for (size_t i = 0; i < scene.root().children().size(); ++i)
        if (engine::Node* n = Walk(scene, *scene.root().children()[i], tap, byType, seen, at)) {
            if (centre) *centre = at;
            return n;
        }
    return nullptr;
}

UiAutomation::~UiAutomation() {
    // The callback captures this object, so it must be cleared before the object goes. Without
    // autoplay the hook was not set here and is left alone.
    if (autoplay_) GameController::onAttemptSetUp = nullptr;
    for (const TapTarget& t : taps_) Log::Error("tap: no visible ", t.text);
}

void UiAutomation::SetAutoplay(std::string contentDir) {
    autoplay_ = true;
    contentDir_ = std::move(contentDir);
    // There is a single callback slot, so this replaces whatever was set before.
    GameController::onAttemptSetUp = [this](GameController& gc) { PlaySolution(gc); };
}

void UiAutomation::LateAdvance(float, float) {
    // This runs inside the frame the scene counts as frameCount; the application's next
    // frame (the first that can still get input) has that same index.
    if (!taps_.empty()) StepTaps(scene_.time().frameCount);
}

void UiAutomation::StepTaps(uint64_t next) {
    const TapTarget& tap = taps_.front();
    // The sign test must come first: a frame of -1 cast to uint64_t would be a huge number and the
    // tap would never be due.
    if (next < busyUntil_ || (tap.frame >= 0 && next < uint64_t(tap.frame))) return;
    engine::Vec2 centre;
    // The tap stays at the front and is tried again next frame; those behind it wait, even if
    // their targets are already up.
    if (!FindTapTarget(scene_, tap, &centre)) return;
    engine::InputScript* script = Script();
    if (!script) {
        Log::Error("tap: no running application to press ", tap.text);
        // Dropping the whole queue keeps this error from repeating each frame and the destructor
        // from reporting the same taps again.
        taps_.clear();
        return;
    }
    Log::Info("tap: ", tap.text, " at (", int(centre.x), ", ", int(centre.y), ") on frame ", next);
    script->Add(next, {engine::InputEvent::Type::PointerDown, centre});
    script->Add(next + 1, {engine::InputEvent::Type::PointerUp, centre});
    // With next = 120, the press is on 120, the release on 121, and another tap may press from
    // 122. The pop comes last because tap refers to the front element.
    busyUntil_ = next + 2;
    taps_.pop_front();
}

// Callers get a pointer into the cache; it stays valid as levels are added, since std::map does
// not move its elements.
const engine::LevelSolution* UiAutomation::SolutionOf(int mode, int level) {
    auto key = std::make_pair(mode, level);
    if (auto it = solutions_.find(key); it != solutions_.end()) return it->second ? &*it->second : nullptr;
    // The empty slot is made before anything is read, so a level without a usable solution is
    // remembered too: its file is not read again and the message below appears once.
    std::optional<engine::LevelSolution>& slot = solutions_[key];
    // Has to return before the message at the end, which indexes kLevelModes with the same number.
    if (mode < 0 || mode >= int(std::size(kegloop::kLevelModes))) return nullptr;
    for (const engine::LevelFile& f : engine::FindLevelFiles(contentDir_, kegloop::kLevelModes[mode])) {
        if (f.number != level) continue;
        engine::Json json;
        engine::ContentProblem problem;
        engine::ContentProblems problems;
        engine::LevelSolution s;
        if (!engine::ReadJsonFile(contentDir_ + "/" + f.path, "content/" + f.path, json, problem)) break;
        auto it = json.find("solution");
        // Parsed into a local first, so a solution that fails to parse leaves the slot empty
        // instead of half filled.
        if (it != json.end() && engine::ParseSolution(*it, "content/" + f.path, "/solution", s, problems)) slot = s;
        break;
    }
    if (!slot) Log::Info("autoplay: ", kegloop::kLevelModes[mode], " ", level, " has no solution; it plays without input");
    return slot ? &*slot : nullptr;
}

void UiAutomation::PlaySolution(GameController& gc) {
    engine::InputScript* script = Script();
    const engine::LevelSolution* s = SolutionOf(int(gc.selectedLevelData.mode), gc.selectedLevelData.level);
    if (!s || !script) return;
    // Frame 0 of a solution is the first frame after the set-up, which is the frame the
    // scene will count next.
    uint64_t base = gc.setUpFrame;
    // With a base of 300, a swipe recorded at frame 20 starts on frame 320. World positions become
    // pixels here, all at once, with the camera as it stands at set-up; later camera movement does
    // not shift them.
    for (auto& sw : s->swipes) script->Swipe(base + uint64_t(sw.frame), ToScreen(sw.from), ToScreen(sw.to), sw.frames);
    for (auto& t : s->taps) script->Tap(base + uint64_t(t.frame), ToScreen(t.at));
    Log::Info("autoplay: ", GameModeName(gc.selectedLevelData.mode), " ", gc.selectedLevelData.level,
              " plays its solution from frame ", base);
}

}  // namespace kegloop
