// The premium chapter offer: the chapter, the wait before it opens by itself (longer for
// each later chapter, counted in real time from the offer's first showing, also while the
// app is closed), "watch" to open it now with a rewarded video and "buy" to open every
// chapter. The wait table and the first premium chapter are stored settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/framework/PanelInterface.h"
#include "engine/core/Routine.h"
#include "persistence/DateTime.h"

namespace engine {
class Label;
}

namespace kegloop {

namespace premium {
/// "1,2,5" -> {1, 2, 5} minutes; an entry that is not a number is dropped (logged).
std::vector<double> ParseWaitTable(const std::string& text);
/// The wait of `chapter` in seconds; none past the table or before `start`.
std::optional<double> WaitSeconds(int chapter, int start, const std::vector<double>& table);
/// "<color=#F05F0C>hh:mm:ss</color>"; negative counts as 0.
std::string FormatCountdown(double seconds);
/// Opens every premium chapter whose wait has passed since its offer was first shown.
void LoadChapter(DateTime now);
/// The clock the offer reads (tests move it).
DateTime Now();
inline std::optional<DateTime> testNow;
}  // namespace premium

class NotiBuyChapter : public PanelInterface {
    ENGINE_COMPONENT(NotiBuyChapter)
public:
    static NotiBuyChapter* Instance;

    engine::Ref<engine::Label> welcomeChapterTxt, nextChapter, watchTxt, buyTxt, countDownText;
    int chap = 11;
    float totalTime = 0;
    std::vector<double> timeDelay{1, 2, 5, 10, 15, 30, 45, 60, 120, 240, 480, 1200};
    int chapter_premium_start = 1000;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    void DisplayOutGame();
    void OnClickWatch();
    void OnReward();
    void OnClickBuy();
    void OnReward1();
    void ClosePanel() override;
    void OnClose();
    /// One second of the countdown (the routine calls it; tests too).
    void Tick(double seconds);

private:
    void ReadSettings();
    /// What both buttons do first: sound and the end-of-chapter fireworks away.
    void PressSteps();
    void SaveRemaining();
    void Unlock();
    engine::Routine CountDown();
    engine::RoutineId countdown_{};
};

}  // namespace kegloop
