/*
 * Animates coins from a start node to a label and counts the label up as they land. SetUp checks
 * its input, clears the previous flight and starts Generate, which launches one PopUp coroutine
 * per coin; each ends its flight in Arrived. isActive covers only the launching, while flying_
 * counts the coins still in the air. Sprites come from a pool that is filled on first use and
 * grows on demand.
 */
#include "ui/RewardFly.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/GameController.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

using engine::Log;
using engine::Vec2;
using engine::Vec3;

RewardFly* RewardFly::Instance = nullptr;

namespace {
// Canvas units: how far around the start a coin pops up, and how far below the straight
// line the curve may sag.
constexpr float kScatter = 40;
constexpr float kSag = 160;

// Quadratic curve from p0 at t = 0 to p2 at t = 1. p1 only pulls on it: at t = 0.5 the weights are
// 0.25, 0.5 and 0.25.
Vec2 Bezier(Vec2 p0, Vec2 p1, Vec2 p2, float t) {
    float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

// Moves `s` straight towards `to` by at most `step`.
Vec3 MoveTowards(Vec3 s, Vec3 to, float step) {
    // Within one step the target itself is returned, so the scale loops in PopUp end at exactly 1
    // or 0 without overshooting. The zero test guards the division below.
    Vec3 d = to - s;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= step || len == 0) return to;
    return s + d * (step / len);
}
}  // namespace

void RewardFly::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("targets", targets);
}

void RewardFly::Awake() { Instance = this; }
void RewardFly::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Runs its work once; a set holder_ marks it done. Sprites already under the holder join the pool,
// and the template is hidden so that it does not show as a coin.
void RewardFly::FindPool() {
    if (holder_) return;
    const auto& kids = node().children();
    if (kids.size() < 2) {
        Log::Error("RewardFly: needs a holder (child 0) and a coin template (child 1); no coins fly");
        return;
    }
    holder_ = kids[0].get();
    prefab_ = kids[1].get();
    prefab_->SetActive(false);
    for (auto& c : holder_->children()) pool_.push_back(c.get());
}

void RewardFly::Clean() {
    FindPool();
    StopAllCoroutines();
    for (engine::Node* s : pool_) s->SetActive(false);
    // The stopped coroutines will not reach Arrived, so their coins have to be taken off the count
    // here.
    flying_ = 0;
}

// Picks the destination by index; an index out of range or an empty entry is logged and nothing
// flies.
void RewardFly::SetUp(int amount, engine::Node* from, bool quick, int target, float delay) {
    if (target < 0 || size_t(target) >= targets.size() || !targets[size_t(target)]) {
        Log::Error("RewardFly: no target ", target, "; no coins fly");
        return;
    }
    SetUp(amount, from, targets[size_t(target)].Get(), quick, delay);
}

// A call made after the last launch but with coins still in the air is accepted, and Clean then
// cuts those coins short.
void RewardFly::SetUp(int amount, engine::Node* from, engine::Node* to, bool quick, float delay) {
    if (isActive) return;  // rapid rewards show one flight
    FindPool();
    if (!holder_ || !from || !to) {
        if (holder_) Log::Error("RewardFly: a flight needs a start and a destination");
        return;
    }
    isActive = true;
    Clean();
    StartCoroutine(Generate(amount, from, to, quick, delay));
}

// Goes through screen space, since the two nodes may have different parents. Both layouts are
// updated first so that the positions are current. Without a rect on either node the result is the
// origin.
Vec2 RewardFly::InHolder(engine::Node& n) {
    auto* rt = n.GetComponent<engine::RectTransform>();
    auto* hrt = holder_->GetComponent<engine::RectTransform>();
    if (!rt || !hrt) return {0, 0};
    rt->UpdateLayout();
    hrt->UpdateLayout();
    return hrt->toScreen().Inverse().Apply(rt->ScreenPosition());
}

engine::Routine RewardFly::Generate(int amount, engine::Node* from, engine::Node* to, bool quick, float delay) {
    co_await engine::Wait::SecondsRealtime(delay);
    if (amount > 0) {
        // Spreads the launches over the whole time: 10 coins leave 0.09 s apart, or 0.03 s when
        // quick. The amount check above also keeps this from dividing by zero.
        float interval = (quick ? 0.3f : 0.9f) / float(amount);
        Vec2 start = InHolder(*from);
        Log::Info("COIN: ", start.x, ",", start.y, " -> ", InHolder(*to).x, ",", InHolder(*to).y);
        for (int i = 0; i < amount; ++i) {
            // Coin i uses pool entry i, so no two coins of a flight share a sprite.
            while (pool_.size() <= size_t(i)) {
                engine::Node* made = scene().Instantiate(prefab_, holder_);
                made->SetActive(false);
                pool_.push_back(made);
            }
            Vec2 at = start + engine::Random::InsideUnitCircle() * kScatter;
            ++flying_;
            StartCoroutine(PopUp(pool_[size_t(i)], at, to));
            co_await engine::Wait::SecondsRealtime(interval);
        }
    }
    isActive = false;
}

engine::Routine RewardFly::PopUp(engine::Node* sprite, Vec2 start, engine::Node* to) {
    sprite->SetActive(true);
    sprite->SetLocalPosition({start.x, start.y, 0});
    sprite->SetLocalScale({0, 0, 0});
    while (sprite->localScale().x < 1) {
        // The step is measured along the diagonal from (0,0,0) to (1,1,1), about 1.73 long, so
        // growing takes 13 frames at 0.14 and the shrinking below takes 4 at 0.5. Both depend on
        // the frame rate, not on time.
        sprite->SetLocalScale(MoveTowards(sprite->localScale(), {1, 1, 1}, 0.14f));
        co_await engine::Wait::NextFrame();
    }
    sprite->SetLocalScale({1, 1, 1});
    Vec2 dest = InHolder(*to);
    // The bend lies between the two ends in x and up to kSag below the lower one in y: heights 0
    // and 300 give -160 to 300. Each coin draws its own, so the paths fan out.
    Vec2 control{engine::Random::Range(std::min(start.x, dest.x), std::max(start.x, dest.x)),
                 engine::Random::Range(std::min(start.y, dest.y) - kSag, std::max(start.y, dest.y))};
    co_await engine::Wait::SecondsRealtime(0.02f);
    float t = 0, v = engine::Random::Range(1.7f, 2.0f);
    while (t < 1) {
        dest = InHolder(*to);  // the label may move (a bar sliding in)
        Vec2 p = Bezier(start, control, dest, t);
        sprite->SetLocalPosition({p.x, p.y, 0});
        co_await engine::Wait::NextFrame();
        float dt = engine::Time::unscaledDeltaTime();
        // The speed grows by 1 per second, so a coin speeds up on its way and lands after roughly
        // 0.45 to 0.51 s.
        t += dt * v;
        v += dt;
    }
    dest = InHolder(*to);
    sprite->SetLocalPosition({dest.x, dest.y, 0});
    Arrived(to);
    while (sprite->localScale().x > 0) {
        sprite->SetLocalScale(MoveTowards(sprite->localScale(), {0, 0, 0}, 0.5f));
        co_await engine::Wait::NextFrame();
    }
    sprite->SetActive(false);
}

// Without a GameController there is no running count, and the label shows the stored balance
// straight away.
void RewardFly::Arrived(engine::Node* to) {
    --flying_;
    int balance = PrefInfo::GetCoin();
    GameController* gc = GameController::Instance;
    int shown = balance;
    if (gc) {
        // The count never runs past what is stored, and the last coin shows the balance itself.
        gc->totalCoin = std::min(gc->totalCoin + 1, balance);
        shown = (flying_ == 0 && !isActive) ? balance : gc->totalCoin;
    }
    if (auto* label = to->GetComponent<engine::Label>()) label->SetText(std::to_string(shown));
    if (SoundManager::Instance) SoundManager::Instance->Coin();
}

}  // namespace kegloop
