// The end-of-chapter notice: the chapter just finished, the one that opens (`chap`) and the
// stars won in it. "Start now" (or closing) plays the next Normal level. Its texts are
// content: the formats take the chapter numbers and the stars as {0}.
#pragma once

#include <string>

#include "app/framework/PanelInterface.h"

namespace engine {
class Label;
}

namespace kegloop {

class NotiNextChapter : public PanelInterface {
    ENGINE_COMPONENT(NotiNextChapter)
public:
    engine::Ref<engine::Label> currentChapterTxt;
    engine::Ref<engine::Label> nextChapterTxt;
    engine::Ref<engine::Label> starText;
    engine::Ref<engine::Node> donateBtn;
    int chap = 2;  // the chapter that opens; set by whoever opens the notice
    std::string currentChapterFormat = "You've finished <color=#F05F0C>CHAPTER {0}</color>";
    std::string nextChapterFormat = "Welcome to <color=#F05F0C>CHAPTER {0}</color>";
    std::string starFormat = "{0}/36";

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void OnEnable() override;

    void Display();
    void OnClickStartNowBtn();
    void ClosePanel() override;
    void OnClose();

private:
    void StartNext();
    bool started_ = false;
};

}  // namespace kegloop
