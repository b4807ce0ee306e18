/*
 * Opens and closes the quit dialog and ends the application on request. SetUp shows it, and
 * Deactive starts the closing clip, whose end reaches OnClose through the method table and
 * switches the node off. The names in that table must therefore stay as the clip uses them.
 */
#include "ui/Exit.h"

#include "app/framework/AppShell.h"
#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/Application.h"
#include "engine/ui/Label.h"

namespace kegloop {

Exit* Exit::Instance = nullptr;

void Exit::Fields(engine::FieldVisitor& v) {
    Panel::Fields(v);
    v("text", text);
}

const engine::MethodTable* Exit::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Panel::Methods())
            .Add("OnClose", &Exit::OnClose)
            .Add("ClosePanel", &Exit::OnClose)  // the stock popup clip's end
            .Add("Quit", &Exit::Quit);
    return &table;
}

void Exit::Awake() { Init(); }
void Exit::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Exit::Init() { Instance = this; }

void Exit::SetUp() {
    Init();
    if (AppShell::Instance) AppShell::Instance->current = screen::quit;
    // An earlier close left the flag true, which would close the reopened dialog at once.
    if (auto* a = GetComponent<engine::Animator>(); a && a->HasParameter("Close")) a->SetBool("Close", false);
    Active();
}

void Exit::Deactive() {
    auto* a = GetComponent<engine::Animator>();
    // In an inactive hierarchy no clip plays and its end would never call OnClose, so the dialog
    // is switched off directly.
    if (a && a->HasParameter("Close") && node().activeInHierarchy()) a->SetBool("Close", true);
    else OnClose();
}

void Exit::OnClose() { node().SetActive(false); }

void Exit::Quit() {
    engine::Log::Info("Quit!!!");
    // The desktop has no task to move back: the game ends after this frame.
    if (engine::Application* app = engine::Application::Current()) app->Quit();
    else engine::Log::Error("Exit: no running application to quit");
}

}  // namespace kegloop
