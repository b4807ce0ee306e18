/*
 * Totals the pins of the Normal level templates and shows the stored knocked count against that
 * total. Awake computes the total and, if the stored flag is not yet set, seeds the count.
 * OnEnable relies on that total and either shows the count directly or starts CountTo, which
 * redraws through Display frame by frame.
 */
#include "game/levels/PinProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/levels/LevelGenerator.h"
#include "game/objects/Pin.h"
#include "game/types/GameMode.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"

namespace kegloop {

using engine::Log;

void PinProgress::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("holder", holder);
    v("progressBar", progressBar);
    v("progressText", progressText);
    v("useEffect", useEffect);
}

void PinProgress::Awake() {
    if (!holder && LevelGenerator::Instance && !LevelGenerator::Instance->mapholder.empty())
        holder = LevelGenerator::Instance->mapholder[size_t(GameMode::Normal)];
    if (!holder) Log::Error("PinProgress on '", node().name(), "': no holder of the Normal levels; the total stays 0");

    bool counted = PrefInfo::Get(PrefKey::FirstTimeCheckKnockPin);
    int finished = PrefInfo1::Instance ? PrefInfo1::Instance->GetLevelFinished(GameMode::Normal) : 0;
    // Caps the stored progress at the number of Normal levels.
    finished = std::min(finished, GetTotalLevel(GameMode::Normal));
    int seeded = 0;
    totalPin = 0;
    for (int i = 0; holder && i < holder->ChildCount(); ++i) {
        engine::Node* map = holder->GetChild(i);
        engine::Node* temp = map->ChildCount() > 0 ? map->GetChild(0) : nullptr;
        engine::Node* statics = temp ? temp->FindChild("Static") : nullptr;
        int n = statics ? int(statics->GetComponentsInChildren<Pin>(true).size()) : 0;
        totalPin += n;
        // Child order stands for level order: with 2 levels finished and templates of 3, 4 and 5
        // pins, seeded is 7 and totalPin 12.
        if (!counted && i < finished) seeded += n;
    }
    if (!counted) {
        Log::Info("NEW -> ", seeded);
        PrefInfo::Set(PrefKey::KnockedPin, seeded);
        PrefInfo::Set(PrefKey::FirstTimeCheckKnockPin, true);
    }
}

void PinProgress::OnEnable() {
    int to = PrefInfo::Get(PrefKey::KnockedPin);
    // Below a third of the total the animation runs down from the full total, otherwise up from 0.
    // With 100 pins the limit is 33, so 20 counts down and 50 counts up.
    bool downward = to < totalPin / 3;
    // The first showing after waking is drawn at once; later ones animate if useEffect is set.
    if (!useEffect || !first) {
        first = true;
        Display(float(to));
        return;
    }
    StartCoroutine(CountTo(to, downward));
}

engine::Routine PinProgress::CountTo(int to, bool downward) {
    Display(float(downward ? totalPin : to));
    co_await engine::Wait::SecondsRealtime(0.15f);
    float value = downward ? float(totalPin) : 0.0f;
    // Each frame closes 5% of the gap; it ends once the shown (rounded) value is the count.
    while (std::fabs(value - float(to)) >= 0.5f) {
        value += (float(to) - value) * 0.05f;
        Display(value);
        co_await engine::Wait::NextFrame();
    }
    Display(float(to));
}

void PinProgress::Display(float value) {
    int shown = int(std::lround(value));
    if (progressText) {
        text_.clear();
        text_ += std::to_string(shown);
        text_ += "/";
        text_ += std::to_string(totalPin);
        progressText->SetText(text_);
    }
    // The bar uses the unrounded value so it moves smoothly: 49.6 of 200 reads "50/200" but fills
    // 0.248. A zero total gives an empty bar instead of a division by zero.
    if (progressBar) progressBar->SetFillAmount(totalPin > 0 ? value / float(totalPin) : 0.0f);
}

}  // namespace kegloop
