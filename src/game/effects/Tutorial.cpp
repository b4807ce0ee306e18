/*
 * Loops a demonstration of a swipe: a hand grows, presses, drags a line, shrinks and begins again
 * until a real cut is heard. Start skips it when the stored hint is done or when the hand or line
 * is missing; otherwise it runs Demonstrate, which registers a listener for the next cut. The
 * listener calls OnSlice, which sets didSlice, and the coroutine picks that flag up through
 * EndedByCut and switches the node off.
 */
#include "game/effects/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/SliceEvents.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefKeys.h"

namespace kegloop {

using engine::Vec3;
namespace Wait = engine::Wait;

void Tutorial::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("lr", lr);
    v("hand", hand);
    v("handSprites", handSprites);
    v("tutText", tutText);
    v("didSlice", didSlice);
    v("doneKey", doneKey);
}

const engine::MethodTable* Tutorial::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Active", &Tutorial::Active)
                                                 .Add("Deactive", &Tutorial::Deactive)
                                                 .Add("OnSlice", &Tutorial::OnSlice);
    return &table;
}

void Tutorial::Active() { node().SetActive(true); }
void Tutorial::Deactive() { node().SetActive(false); }

void Tutorial::OnSlice() {
    if (tutText) tutText->SetActive(false);
    didSlice = true;
    if (!doneKey.empty()) PrefInfo::Set(PrefKey::TutDone(doneKey), true);
}

void Tutorial::Start() {
    if (!doneKey.empty() && PrefInfo::Get(PrefKey::TutDone(doneKey))) {
        if (tutText) tutText->SetActive(false);
        Deactive();
        return;
    }
    if (!hand || !lr) {
        engine::Log::Error("Tutorial on " + node().Path() + ": no hand or no line; nothing to demonstrate");
        Deactive();
        return;
    }
    sprite_ = hand->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (handSprites.size() < 2)
        engine::Log::Warning("Tutorial on " + node().Path() + ": wants two hand sprites (open, pressing)");
    StartCoroutine(Demonstrate());
}

void Tutorial::ShowSprite(int i) {
    // With only one sprite set, index 1 is out of range and the hand keeps its current picture.
    if (sprite_ && size_t(i) < handSprites.size()) sprite_->sprite = handSprites[size_t(i)];
}

void Tutorial::SetLineEnd(Vec3 p) {
    if (lr && lr->positionCount() >= 2) lr->SetPosition(1, p);
}

// Uses up the flag. It is asked only inside the animated loops, so a cut during one of the pauses
// takes effect when the next loop runs.
bool Tutorial::EndedByCut() {
    if (!didSlice) return false;
    didSlice = false;
    Deactive();
    return true;
}

engine::Routine Tutorial::Demonstrate() {
    didSlice = false;
    // The listener may be called after this component is gone, so it holds a Ref and tests it
    // instead of using a bare pointer.
    engine::Ref<Tutorial> self = this;
    if (!SliceEvents::Register([self] {
            if (self) self->OnSlice();
        }))
        engine::Log::Warning("Tutorial: no swipe to listen to; the demonstration never ends by itself");
    const Vec3 target{kSwipeLength, 0, 0};
    for (;;) {
        if (!hand || !lr) co_return;
        hand->SetLocalScale({0, 0, 1});
        ShowSprite(0);
        // Grow
        while (hand && hand->localScale().x < 0.99f) {
            // Closes a fixed share of the remaining gap each frame. If kGrow were 0.1, the scale
            // would go 0, 0.1, 0.19 and so on, never quite reaching 1; hence the stop at 0.99 and
            // the jump to full size below.
            float s = hand->localScale().x + (1.0f - hand->localScale().x) * kGrow;
            hand->SetLocalScale({s, s, 1});
            if (EndedByCut()) co_return;
            co_await Wait::NextFrame();
        }
        co_await Wait::Seconds(0.15f);
        // The nodes can disappear while the coroutine waits, so they are tested again before use.
        if (!hand || !lr) co_return;
        // Press
        ShowSprite(1);
        hand->SetLocalScale({1, 1, 1});
        // Gives the line its two points, which SetLineEnd needs before it will move the second.
        lr->SetPositions({Vec3{}, Vec3{}});
        // Read afresh each round; this holds because the round ends by putting the hand back here.
        const Vec3 start = hand->localPosition();
        Vec3 current{};
        // Swipe
        while (hand && current.x < kSwipeLength - 0.01f) {
            SetLineEnd(current);
            current = Vec3::Lerp(current, target, kSwipe);
            hand->SetLocalPosition(start + current);
            if (EndedByCut()) co_return;
            co_await Wait::NextFrame();
        }
        co_await Wait::Seconds(0.3f);
        ShowSprite(0);
        co_await Wait::Seconds(0.3f);
        // Vanish
        while (hand && hand->localScale().x >= 0.01f) {
            float s = hand->localScale().x * (1.0f - kGrow);
            hand->SetLocalScale({s, s, 1});
            // The line shrinks back at its own rate while the hand vanishes, and whatever length
            // is left is removed after the loop.
            current = Vec3::Lerp(current, Vec3{}, kReturn);
            SetLineEnd(current);
            if (EndedByCut()) co_return;
            co_await Wait::NextFrame();
        }
        if (!hand) co_return;
        hand->SetLocalPosition(start);
        hand->SetLocalScale({0, 0, 1});
        SetLineEnd(Vec3{});
        co_await Wait::Seconds(0.25f);
    }
}

}  // namespace kegloop
