#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "device/panel_views.h"
#include "profile/macro_store.h"
#include "toolkit/controls/horizontal_layout_ui.h"
#include "ui/panels/macro/macro_rows.h"

namespace toolkit {
class CListUI;
}
namespace device {
class CQuendalUSBDevice;
}

namespace ui {

// The macro panel of a keyboard or mouse page (skin "XML\CustomControlXML\MacroControl.xml",
// whose root element is this panel): the device's macros in "macro_name_list", the events of the
// selected macro as rows of "macro_action_list", the name, row and insert buttons, and recording
// from the whole desktop through the main window's input hook. Every change is saved to the
// macro's file at once (profile::MacroStore), and after a save the device model downloads its
// macro memory and its key assignments.
//
// The panel finds its model among its parents and takes the folder and the event limit (90 for a
// keyboard, 60 for a mouse) from it the first time they are needed, unless the model set them
// first. A recording ends with the stop button, a device switch, the window closing, and the
// panel going away; only one recording runs at a time. UI thread only.
class CMacroControlUI : public toolkit::CHorizontalLayoutUI, public device::IMacroPanelView {
  public:
    static constexpr std::string_view kClassName = "MacroControl";
    static constexpr std::string_view kRegisteredName = "CMacroControlUI";
    static constexpr std::string_view kSkinFile = "XML\\CustomControlXML\\MacroControl.xml";
    static constexpr std::string_view kRowMenu = "XML\\Menus\\macro_action_menu.xml";
    // Scrolls the action list to its selected row, once, 50 ms after a recorded row.
    static constexpr uint32_t kScrollTimer = 4101;
    static constexpr int kScrollDelayMs = 50;
    static constexpr int kRowHeight = 30;
    // Narrower than this (at 96 DPI) the tools go under the actions.
    static constexpr int kWideLayoutWidth = 860;
    static constexpr int kToolsWidth = 420;
    static constexpr int kToolsHeight = 90;

    CMacroControlUI();
    ~CMacroControlUI() override;

    std::string_view GetClass() const override { return kClassName; }
    void DoInit() override;
    void DoEvent(toolkit::TEventUI& event) override;
    // Arranges the tools beside the actions on a wide page, under them on a narrow one.
    void SetPos(toolkit::UiRect rc, bool needInvalidate = true) override;
    bool DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint,
                 toolkit::CControlUI* stopControl = nullptr) override;

    // ---- What the device model calls while it builds its page ----
    void SetFolder(const std::string& folder);
    void SetEventLimit(int limit);
    // Reads the macro list and fills the name list; nothing is selected.
    void LoadMacros();

    // ---- Operations (the main window's routes reach them through IMacroPanelView) ----
    void SelectMacro(int index);
    void NewMacro();
    void RenameSelected();
    void DeleteSelected();
    void ImportFile(const std::string& path);
    void ExportSelected(const std::string& path);
    // Saves the rows of the selected macro, then has the device download its macros.
    void SaveMacro();
    // 4 append, 8 before the selected row, 16 after it, 32 replace its key; delay mode as the
    // trigger chose it. False when no recording started.
    bool StartRecording(RecordMode mode, DelayMode delay);
    void StopRecording();
    bool IsRecording() const { return recording_; }
    // The recording that runs in any panel, ended as by its stop button (window closing, device
    // switch).
    static void StopAnyRecording();
    bool IsFixedDelayChecked() const;
    void OnKeyEvent(RecordMode mode, uint32_t keyMessage, uint32_t scanCode, bool extended);
    void OnMouseEvent(RecordMode mode, uint32_t mouseMessage, int x, int y, uint32_t mouseData);
    void InsertMouseButton(std::string_view menuName);
    void InsertMove(int type, bool down, std::string_view field);

    const MacroRows& rows() const { return rows_; }
    const profile::MacroStore& store() const { return store_; }
    int SelectedMacro() const;
    // The recording's clock, in ms (tests set their own).
    void SetClock(std::function<uint32_t()> clock) { clock_ = std::move(clock); }

    // ---- device::IMacroPanelView ----
    void RunMacroCommand(Command command) override;
    void SelectMacroName(int index) override;
    void OnDelayEdited(const std::string& text) override;
    void OnActionActivated() override;
    bool OnMenuCommand(const std::string& name) override;
    void OnHookRecord(int hookMessage, uintptr_t wParam, intptr_t lParam) override;

  private:
    bool EnsureStore();
    toolkit::CControlUI* Find(std::string_view name) const;
    toolkit::CListUI* NameList() const;
    toolkit::CListUI* ActionList() const;
    void FillNames(int select);
    // The action list shows the rows again, with the selection, scrolled to it.
    void ShowRows();
    // SaveMacro from the message loop, after the notification that asked for it.
    void SaveSoon();
    // Takes the delays the user typed into the rows.
    void ReadDelayFields();
    void EnableEditing(bool on);
    void Lock(bool locked);
    // After an edit of the rows: show them, then save.
    void RowsEdited();
    void TellDevice();
    void ListChanged();
    bool Ask(const std::string& textId);
    void Tell(std::string_view textId);
    // Reads "macro_fixed_time_edit" for a recording with the fixed delay.
    void ReadFixedDelay();
    bool OnStopButton(int x, int y) const;
    void AfterRecordedRow();
    void OpenRowMenu();

    device::CQuendalUSBDevice* model_ = nullptr;
    profile::MacroStore store_;
    MacroRows rows_;
    bool folderSet_ = false;
    bool limitSet_ = false;
    bool loaded_ = false;
    bool recording_ = false;
    RecordMode recordMode_ = RecordMode::kAppend;
    std::function<uint32_t()> clock_;
    // Tasks posted by the panel run only while it lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
