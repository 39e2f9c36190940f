#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/key_set_view.h"
#include "device/panel_views.h"
#include "keys/assignment_code.h"
#include "profile/profile_records.h"
#include "toolkit/controls/vertical_layout_ui.h"

namespace device {
class CQuendalUSBDevice;
}
namespace toolkit {
class CComboUI;
class CEditUI;
}  // namespace toolkit

namespace ui {

// The key assignment panel of the keyboard and mouse pages (skin
// "XML\CustomControlXML\KeySetControl.xml", whose root element is this panel). It edits the
// assignment of the key selected on the device picture: the function list "keyset_function_combo"
// chooses a page of "function_switch_tablayout" (the item's user data is the page number), the
// page's controls make up the code, and every change is applied at once: the pair goes to the
// device model, which keeps it in its key list and profile document and relabels the keys. The
// save button writes the macros and the key table to the device and saves the profile.
//
// Function pages: 0 the key's default, 1 mouse button, 2 horizontal swing, 3 wheel, 4 DPI
// function, 5 fire key, 6 keyboard key (captured from the desktop's keyboard), 7 media, 8 system,
// 9 macro, 10 shoot preset, 11 shortcut.
//
// The model is the device page the panel sits in (found by walking up its parents), unless one
// is set explicitly.
class CKeySetControlUI : public toolkit::CVerticalLayoutUI,
                         public device::IKeySetPanelView,
                         public device::IKeySetView {
  public:
    static constexpr std::string_view kClassName = "KeySetControl";
    static constexpr std::string_view kRegisteredName = "CKeySetControlUI";
    static constexpr std::string_view kSkinFile = "XML\\CustomControlXML\\KeySetControl.xml";
    // The main window's message that switches key capture: wParam 1 on, 0 off.
    static constexpr uint32_t kInputHookMessage = 1054;
    static constexpr int kPageCount = 12;
    static constexpr int kMacroItemHeight = 30;

    CKeySetControlUI();
    ~CKeySetControlUI() override;
    std::string_view GetClass() const override { return kClassName; }
    void DoInit() override;
    // Texts the panel resolves itself follow a language change when the panel is next drawn.
    bool DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint,
                 toolkit::CControlUI* stopControl = nullptr) override;

    void SetModel(device::CQuendalUSBDevice* model) { model_ = model; }
    device::CQuendalUSBDevice* Model();

    // ---- Showing and building an assignment ----
    // Puts a code into the controls: its page (0 when it equals the key's default) selected in the
    // function list and shown, the page's controls filled. A page the function list does not offer
    // hides the panel.
    void ShowAssignment(keys::AssignmentCode code);
    void ShowDefault() { ShowAssignment(pair_.defaultAssignment.code); }
    void ShowCurrent() { ShowAssignment(pair_.current.code); }
    // The current code built from the controls (it replaces the stored one), with the default.
    profile::KeyAssignmentPair BuildAssignment();
    const profile::KeyAssignmentPair& KeyPair() const { return pair_; }
    bool HasKey() const { return hasKey_; }

    // The option "key_ComBox_check_" n alone selected (-1: none); the selected one, or -1.
    void SetModifierOption(int n);
    int GetModifierOption() const;
    // The key field shows the language text of nameKey (empty: the field is emptied).
    void SetKeyFieldText(std::string_view nameKey);
    // The page of the selected function item, -1 without one.
    int SelectedPage() const;
    const std::vector<std::string>& MacroNames() const { return macroNames_; }

    // ---- device::IKeySetView ----
    void SetKeyPair(const profile::KeyAssignmentPair& pair) override;
    void SetMacroList(const std::vector<std::string>& names) override;
    void RenameMacroItem(int index, const std::string& name) override;
    void RemoveMacroItem(int index) override;
    void SetPanelDeviceKind(int kind) override;
    void ShowSystemItem(bool shown) override;
    void SetPanelShown(bool shown) override;
    void SetButtonsEnabled(bool enabled) override;
    bool IsCapturing() const override { return capturing_; }
    void EndCapture() override;

    // ---- device::IKeySetPanelView (the main window's routes) ----
    void OnKeyClicked(int key) override;
    void RunKeySetCommand(Command command) override;
    void SetComboCheck(int n, bool selected) override;
    void SelectFromList(List list, int index) override;
    void OnFieldEdited(Field field, const std::string& text) override;
    void OnKeyFieldFocused() override;
    void OnCapturedKey(uintptr_t wParam, intptr_t lParam) override;

  private:
    // BuildAssignment, then the model stores the pair; the buttons mark the unsaved change.
    void Apply();
    // Save to the device: macros, key table, profile file.
    void SaveToDevice();
    void ShowPage(int page);
    // Selects the function item of that page and shows the page; false (panel hidden) when the
    // function list does not offer it.
    bool SelectFunctionPage(int page);
    void FillPage(int page, keys::AssignmentCode code);
    void FillKeyboardPage(keys::AssignmentCode code);
    void FillMacroPage(keys::AssignmentCode code);
    // A drop-down of a table page left without a choice takes its first item.
    void ChooseFirstItemIfNone(int page);
    void ShowRepeatRow(bool shown);
    void SendHookSwitch(bool on);
    // The macro list from the device's macro store, unless the model set one.
    void LoadMacroListFromStore();
    void ShowKeyName();

    toolkit::CControlUI* Find(std::string_view name) const;
    toolkit::CComboUI* Combo(std::string_view name) const;
    toolkit::CEditUI* Edit(std::string_view name) const;
    // The edit's number clamped to lo..hi; the edit shows what was taken.
    int ReadNumber(std::string_view edit, int lo, int hi);
    void SetNumber(std::string_view edit, int value);
    int ComboIndex(std::string_view name) const;
    void SelectComboItem(std::string_view name, int index);
    void SetFunctionItemVisible(int page, bool visible);
    void Tell(const std::string& text, bool isTextId);
    bool IsKeyboard() const;

    device::CQuendalUSBDevice* model_ = nullptr;
    profile::KeyAssignmentPair pair_;
    bool hasKey_ = false;
    // The usage of the key the key field names (0 when it is empty), and its name key.
    uint8_t keyUsage_ = 0;
    std::string keyFieldNameKey_;
    std::vector<std::string> macroNames_;
    bool macroListFromModel_ = false;
    int kind_ = 0;
    bool capturing_ = false;
};

}  // namespace ui
