// The watch-ad gate: a player who finishes many Normal levels while seeing few
// interstitials is stopped before the next level and asked to watch a rewarded video, or
// (a set number of times) to wait some hours by the clock. Its whole state lives in the
// preference store, so a wait keeps running while the app is closed.
//
// Check() is asked before the home screen's play, the win panel's next level and the
// in-level skip's next level; true means the gate took over and continues the interrupted
// action itself once the video is watched or the wait is over.
#pragma once

#include <string>
#include <vector>

#include "app/framework/PanelInterface.h"
#include "engine/core/Routine.h"
#include "persistence/DateTime.h"

namespace engine {
class Label;
}

namespace kegloop {

class WatchAdPanel : public PanelInterface {
    ENGINE_COMPONENT(WatchAdPanel)
public:
    static WatchAdPanel* Instance;  ///< set when it wakes, or by the app controller before
    engine::Ref<engine::Label> messageText, messageText2, btnText, timeText;
    std::vector<int> levelChecks, countChecks;
    bool isFromHome = false, isSkip = false;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;

    /// True when the gate is raised (the caller stops); false lets the caller go on. With
    /// no gate in the scene, false.
    static bool Check(bool isFromHome, bool isSkip);
    bool CheckGate(bool isFromHome, bool isSkip);
    void SetUp() override;
    /// The watch button: a rewarded video; once it pays out the gate opens.
    void WatchAd();
    void OnClickOkButton();
    /// The back key while the gate is in front: home, leaving any level.
    void ToHome();
    void ClosePanel() override;

    /// "Or wait for\n1:2:5" for 3725 seconds.
    static std::string WaitText(long seconds);

private:
    engine::Routine CountDown(int hours);
    void DrawOption();
    void SetTexts(const std::string& unlockWording);
    void Finish();
    void Close();
    void Continue();
    int finished_ = 0;  // Normal levels finished when the gate was checked
    engine::RoutineId countdown_{};
};

}  // namespace kegloop
