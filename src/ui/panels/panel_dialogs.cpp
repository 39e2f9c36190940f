#include "ui/panels/panel_dialogs.h"

#include "os/debug_output.h"
#include "toolkit/control_ui.h"
#include "toolkit/paint_manager_ui.h"
#include "toolkit/resource_manager.h"

namespace ui {

namespace {

class NoDialogs : public IPanelDialogs {
  public:
    bool Ask(toolkit::HWND, int, const std::string& textId) override {
        os::DebugOutput("no message box to ask " + textId + "; taken as Cancel\n");
        return false;
    }
    void Tell(toolkit::HWND, int, const std::string& text, bool) override {
        os::DebugOutput("no message box to show " + text + "\n");
    }
    std::string ChooseFile(toolkit::HWND, FileKind, bool, const std::string&) override {
        os::DebugOutput("no file dialog\n");
        return {};
    }
    int ScreenWidth() const override { return 0; }
    int ScreenHeight() const override { return 0; }
};

NoDialogs g_none;
IPanelDialogs* g_dialogs = nullptr;

}  // namespace

std::string FormatWithNumber(const std::string& format, int number) {
    const std::size_t at = format.find("%d");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + std::to_string(number) + format.substr(at + 2);
}

IPanelDialogs& PanelDialogs() {
    return g_dialogs != nullptr ? *g_dialogs : g_none;
}

void SetPanelDialogs(IPanelDialogs* dialogs) {
    g_dialogs = dialogs;
}

namespace {

toolkit::HWND OwnerOf(const toolkit::CControlUI& panel) {
    const toolkit::CPaintManagerUI* pm = panel.GetManager();
    return pm ? pm->GetPaintWindow() : 0;
}

int DpiOf(const toolkit::CControlUI& panel) {
    const toolkit::CPaintManagerUI* pm = panel.GetManager();
    return pm ? pm->GetDPI() : 96;
}

}  // namespace

bool AskFromPanel(const toolkit::CControlUI& panel, const std::string& textId) {
    return PanelDialogs().Ask(OwnerOf(panel), DpiOf(panel), textId);
}

void TellFromPanel(const toolkit::CControlUI& panel, std::string_view textId) {
    if (!textId.empty())
        PanelDialogs().Tell(OwnerOf(panel), DpiOf(panel), std::string(textId), true);
}

void TellMacroWriteResult(const toolkit::CControlUI& panel, int result, int capacityUnits) {
    if (result == 0) return;
    if (result == -1) {
        TellFromPanel(panel, "message_text_7");
        return;
    }
    const int capacity = capacityUnits * 128;
    const bool tooLarge = result > capacity;
    const std::string text =
        FormatWithNumber(toolkit::CResourceManager::GetInstance().GetText(
                             tooLarge ? "message_text_16" : "message_text_26"),
                         tooLarge ? (result - capacity) / 4 + 1 : result - 250);
    PanelDialogs().Tell(OwnerOf(panel), DpiOf(panel), text, false);
}

}  // namespace ui
