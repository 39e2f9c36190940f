#include "ui/panels/keyset/key_set_control_ui.h"

#include <algorithm>
#include <cctype>

#include "device/key_label.h"
#include "device/quendal_usb_device.h"
#include "hid/supported_device.h"
#include "keys/assignment_catalogue.h"
#include "keys/assignment_tables.h"
#include "os/debug_output.h"
#include "os/messages.h"
#include "profile/macro_store.h"
#include "toolkit/controls/combo_ui.h"
#include "toolkit/controls/edit_ui.h"
#include "toolkit/controls/list_label_element_ui.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/controls/tab_layout_ui.h"
#include "toolkit/paint_manager_ui.h"
#include "toolkit/resource_manager.h"
#include "ui/device_hook.h"
#include "ui/panels/panel_dialogs.h"

namespace ui {

namespace {

namespace at = keys::assignment_type;

constexpr std::string_view kLayout = "keyset_layout";
constexpr std::string_view kHint = "keyset_hint_label";
constexpr std::string_view kKeyName = "keyset_key_name_label";
constexpr std::string_view kFunctionCombo = "keyset_function_combo";
constexpr std::string_view kTabs = "function_switch_tablayout";
constexpr std::string_view kApplyButtons[] = {"key_butt_keysave", "key_butt_keycancel",
                                              "key_butt_prosave"};
constexpr std::string_view kMouseKeyCombo = "keyset_mousekey_combo";
constexpr std::string_view kSwingCombo = "keyset_mouseswing_combo";
constexpr std::string_view kSwingCount = "keyset_mouseswing_num_edit";
constexpr std::string_view kSwingDelay = "keyset_mouseswing_delay_edit";
constexpr std::string_view kSwingSpeed = "keyset_mouseswing_speed_edit";
constexpr std::string_view kWheelCombo = "keyset_mousewheel_combo";
constexpr std::string_view kWheelCount = "keyset_mousewheel_num_edit";
constexpr std::string_view kWheelDelay = "keyset_mousewheel_delay_edit";
constexpr std::string_view kWheelSpeed = "keyset_mousewheel_speed_edit";
constexpr std::string_view kDpiCombo = "keyset_mousedpi_combo";
constexpr std::string_view kFireInterval = "keyset_mousefire_interval_edit";
constexpr std::string_view kFireCount = "keyset_mousefire_num_edit";
constexpr std::string_view kKeyField = "keyset_keyboard_text_edit";
constexpr std::string_view kModifierPrefix = "key_ComBox_check_";
constexpr std::string_view kMediaCombo = "keyset_media_combo";
constexpr std::string_view kSystemCombo = "keyset_system_combo";
constexpr std::string_view kMacroCombo = "keyset_macro_combo";
constexpr std::string_view kMacroModeCombo = "keyset_macro_over_combo";
constexpr std::string_view kMacroRepeatRow = "keyset_macro_cycle_layout";
constexpr std::string_view kMacroRepeat = "keyset_macro_cycle_edit";
constexpr std::string_view kShootCombo = "keyset_gunkey_combo";
constexpr std::string_view kShortcutCombo = "keyset_combokey_combo";

constexpr int kModifierOptions = 5;
// The play mode item that plays the macro a number of times (type 0x71).
constexpr int kRepeatMode = 4;
constexpr int kMinFireInterval = 10;
// Swing and wheel: delay and speed are nibbles; counts are 7 bits, and a count of 0 would make a
// wheel down scroll 128 steps.
constexpr int kMaxNibble = 15;
constexpr int kMaxCount = 127;

struct NameQuery {
    std::string_view name;
};

toolkit::CControlUI* MatchName(toolkit::CControlUI* control, void* data) {
    return toolkit::EqualsNoCase(control->GetName(), static_cast<NameQuery*>(data)->name) ? control
                                                                                          : nullptr;
}

// The page a code shows on before its bytes are looked at (type 0x20: 6, or 11 for a
// modifier byte above 8); -1 for a type without a page.
int PageForCode(keys::AssignmentCode code) {
    if (code.type == at::kKeyboardKey) return code.first > 8 ? 11 : 6;
    return keys::PanelPageForType(code.type);
}

template <typename Table>
int TablePosition(const Table& table, keys::AssignmentCode code) {
    const std::optional<size_t> found = keys::FindEntry(table, code);
    return found ? static_cast<int>(*found) : -1;
}

template <typename Table>
std::optional<keys::AssignmentCode> TableCode(const Table& table, int index) {
    if (index < 0 || index >= static_cast<int>(table.size())) return std::nullopt;
    return table[index].code;
}

// The drop-down of each table page.
std::string_view TableCombo(int page) {
    switch (page) {
        case 1:
            return kMouseKeyCombo;
        case 4:
            return kDpiCombo;
        case 7:
            return kMediaCombo;
        case 8:
            return kSystemCombo;
        case 10:
            return kShootCombo;
        case 11:
            return kShortcutCombo;
        default:
            return {};
    }
}

// An edit's text as a number: digits only, anything else is left out; empty reads 0.
int DigitsOf(const std::string& text) {
    int n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) continue;
        n = std::min(n * 10 + (c - '0'), 100000);  // far above every field's range
    }
    return n;
}

}  // namespace

CKeySetControlUI::CKeySetControlUI() = default;
CKeySetControlUI::~CKeySetControlUI() = default;

void CKeySetControlUI::DoInit() {
    CVerticalLayoutUI::DoInit();
    // Until a key is chosen on the picture the panel shows only its hint.
    SetPanelShown(false);
}

device::CQuendalUSBDevice* CKeySetControlUI::Model() {
    if (model_ != nullptr) return model_;
    for (toolkit::CControlUI* p = GetParent(); p != nullptr; p = p->GetParent()) {
        if (auto* model = dynamic_cast<device::CQuendalUSBDevice*>(p)) return model;
    }
    return nullptr;
}

bool CKeySetControlUI::IsKeyboard() const {
    return kind_ == hid::kKindKeyboard || kind_ == hid::kKindReceiverKeyboard;
}

// ---- Controls ----

toolkit::CControlUI* CKeySetControlUI::Find(std::string_view name) const {
    NameQuery q{name};
    return const_cast<CKeySetControlUI*>(this)->FindControl(MatchName, &q, toolkit::UIFIND_ALL);
}

toolkit::CComboUI* CKeySetControlUI::Combo(std::string_view name) const {
    return dynamic_cast<toolkit::CComboUI*>(Find(name));
}

toolkit::CEditUI* CKeySetControlUI::Edit(std::string_view name) const {
    return dynamic_cast<toolkit::CEditUI*>(Find(name));
}

int CKeySetControlUI::ComboIndex(std::string_view name) const {
    const toolkit::CComboUI* combo = Combo(name);
    return combo ? combo->GetCurSel() : -1;
}

void CKeySetControlUI::SelectComboItem(std::string_view name, int index) {
    // From code: the drop-down tells nobody, so showing an assignment never applies it again.
    if (toolkit::CComboUI* combo = Combo(name)) {
        if (!combo->SelectItem(index, false, false)) combo->SelectItem(-1, false, false);
    }
}

int CKeySetControlUI::ReadNumber(std::string_view edit, int lo, int hi) {
    toolkit::CEditUI* e = Edit(edit);
    const int value = std::clamp(e ? DigitsOf(e->GetText()) : 0, lo, hi);
    SetNumber(edit, value);
    return value;
}

void CKeySetControlUI::SetNumber(std::string_view edit, int value) {
    if (toolkit::CEditUI* e = Edit(edit)) e->SetText(std::to_string(value));
}

void CKeySetControlUI::SetModifierOption(int n) {
    for (int i = 0; i < kModifierOptions; ++i) {
        auto* option = dynamic_cast<toolkit::COptionUI*>(
            Find(std::string(kModifierPrefix) + std::to_string(i)));
        if (option) option->Selected(i == n, false);
    }
}

int CKeySetControlUI::GetModifierOption() const {
    for (int i = 0; i < kModifierOptions; ++i) {
        auto* option = dynamic_cast<toolkit::COptionUI*>(
            Find(std::string(kModifierPrefix) + std::to_string(i)));
        if (option && option->IsSelected()) return i;
    }
    return -1;
}

void CKeySetControlUI::SetKeyFieldText(std::string_view nameKey) {
    keyFieldNameKey_ = nameKey;
    const std::string text = nameKey.empty() ? std::string() : device::SkinLanguage().Text(nameKey);
    if (toolkit::CEditUI* field = Edit(kKeyField)) field->SetText(text);
}

bool CKeySetControlUI::DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint,
                               toolkit::CControlUI* stopControl) {
    if (hasKey_) {
        if (!keyFieldNameKey_.empty()) SetKeyFieldText(std::string(keyFieldNameKey_));
        ShowKeyName();
    }
    return CVerticalLayoutUI::DoPaint(cr, rcPaint, stopControl);
}

int CKeySetControlUI::SelectedPage() const {
    toolkit::CComboUI* combo = Combo(kFunctionCombo);
    if (combo == nullptr) return -1;
    const toolkit::CControlUI* item = combo->GetItemAt(combo->GetCurSel());
    if (item == nullptr) return -1;
    const std::string& data = item->GetUserData();
    if (data.empty() || data.size() > 2 ||
        !std::all_of(data.begin(), data.end(), [](char c) { return std::isdigit(c) != 0; }))
        return -1;
    return std::stoi(data);
}

void CKeySetControlUI::SetFunctionItemVisible(int page, bool visible) {
    toolkit::CComboUI* combo = Combo(kFunctionCombo);
    if (combo == nullptr) return;
    const std::string data = std::to_string(page);
    for (int i = 0; i < combo->GetCount(); ++i) {
        toolkit::CControlUI* item = combo->GetItemAt(i);
        if (item != nullptr && item->GetUserData() == data) item->SetVisible(visible);
    }
}

// ---- The model's side ----

void CKeySetControlUI::SetKeyPair(const profile::KeyAssignmentPair& pair) {
    if (device::CQuendalUSBDevice* model = Model(); model && kind_ == 0)
        SetPanelDeviceKind(model->GetDeviceKind());
    if (!macroListFromModel_) LoadMacroListFromStore();
    pair_ = pair;
    hasKey_ = true;
    SetPanelShown(true);
    ShowKeyName();
    ShowCurrent();
}

void CKeySetControlUI::ShowKeyName() {
    toolkit::CControlUI* label = Find(kKeyName);
    if (label == nullptr) return;
    const device::SkinLanguage language;
    const keys::AssignmentDevice device =
        IsKeyboard() ? keys::AssignmentDevice::kKeyboard : keys::AssignmentDevice::kMouse;
    label->SetText(
        keys::AssignmentDisplayName(pair_.defaultAssignment.code, language, device, [this] {
            return macroNames_;
        }).value_or(std::string()));
}

void CKeySetControlUI::LoadMacroListFromStore() {
    device::CQuendalUSBDevice* model = Model();
    if (model == nullptr) return;
    profile::MacroStore store;
    store.SetFolder(model->UserDataFolder());
    std::vector<std::string> names;
    for (const profile::MacroStore::Entry& entry : store.LoadList()) names.push_back(entry.name);
    if (names == macroNames_) return;
    SetMacroList(names);
    macroListFromModel_ = false;
}

void CKeySetControlUI::SetMacroList(const std::vector<std::string>& names) {
    macroListFromModel_ = true;
    macroNames_ = names;
    toolkit::CComboUI* combo = Combo(kMacroCombo);
    if (combo == nullptr) return;
    combo->SelectItem(-1, false, false);
    combo->RemoveAll();
    for (const std::string& name : names) {
        auto* item = new toolkit::CListLabelElementUI;
        item->SetAttribute("height", std::to_string(kMacroItemHeight));
        item->SetText(name);
        combo->Add(item);
    }
}

void CKeySetControlUI::RenameMacroItem(int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(macroNames_.size())) return;
    macroNames_[index] = name;
    if (toolkit::CComboUI* combo = Combo(kMacroCombo)) {
        if (toolkit::CControlUI* item = combo->GetItemAt(index)) item->SetText(name);
    }
}

void CKeySetControlUI::RemoveMacroItem(int index) {
    if (index < 0 || index >= static_cast<int>(macroNames_.size())) return;
    macroNames_.erase(macroNames_.begin() + index);
    if (toolkit::CComboUI* combo = Combo(kMacroCombo)) {
        combo->SelectItem(-1, false, false);
        combo->RemoveAt(index);
    }
}

void CKeySetControlUI::SetPanelDeviceKind(int kind) {
    kind_ = kind;
    // A keyboard has no DPI functions and no shoot presets.
    SetFunctionItemVisible(4, !IsKeyboard());
    SetFunctionItemVisible(10, !IsKeyboard());
}

void CKeySetControlUI::ShowSystemItem(bool shown) {
    SetFunctionItemVisible(8, shown);
}

void CKeySetControlUI::SetPanelShown(bool shown) {
    if (!shown) {
        EndCapture();
        hasKey_ = false;
    }
    if (toolkit::CControlUI* layout = Find(kLayout)) layout->SetVisible(shown);
    if (toolkit::CControlUI* hint = Find(kHint)) hint->SetVisible(!shown);
}

void CKeySetControlUI::SetButtonsEnabled(bool enabled) {
    for (std::string_view name : kApplyButtons)
        if (toolkit::CControlUI* button = Find(name)) button->SetEnabled(enabled);
}

void CKeySetControlUI::SendHookSwitch(bool on) {
    device::CQuendalUSBDevice* model = Model();
    if (model == nullptr || model->GetMainWindow() == 0) return;
    os::SendMessage(model->GetMainWindow(), kInputHookMessage, on ? 1 : 0, 0);
}

void CKeySetControlUI::EndCapture() {
    if (!capturing_) return;
    capturing_ = false;
    SendHookSwitch(false);
    toolkit::CPaintManagerUI* pm = GetManager();
    if (pm != nullptr && pm->GetFocus() == Edit(kKeyField)) pm->SetFocus(nullptr);
}

// ---- Showing an assignment ----

void CKeySetControlUI::ShowPage(int page) {
    if (auto* tabs = dynamic_cast<toolkit::CTabLayoutUI*>(Find(kTabs))) tabs->SelectItem(page);
}

bool CKeySetControlUI::SelectFunctionPage(int page) {
    toolkit::CComboUI* combo = Combo(kFunctionCombo);
    toolkit::CControlUI* layout = Find(kLayout);
    const std::string data = std::to_string(page);
    if (combo != nullptr && page >= 0) {
        for (int i = 0; i < combo->GetCount(); ++i) {
            toolkit::CControlUI* item = combo->GetItemAt(i);
            if (item == nullptr || item->GetUserData() != data || !item->IsOwnVisible()) continue;
            combo->SelectItem(i, false, false);
            ShowPage(page);
            if (layout) layout->SetVisible(true);
            return true;
        }
    }
    // A page the list does not offer: no controls rather than the wrong ones.
    if (layout) layout->SetVisible(false);
    return false;
}

void CKeySetControlUI::ShowAssignment(keys::AssignmentCode code) {
    const int page = code == pair_.defaultAssignment.code ? 0 : PageForCode(code);
    if (page > 0) FillPage(page, code);
    SelectFunctionPage(page);
}

void CKeySetControlUI::FillPage(int page, keys::AssignmentCode code) {
    switch (page) {
        case 1:
            return SelectComboItem(kMouseKeyCombo, TablePosition(keys::MouseButtonTable, code));
        case 2:
            SetNumber(kSwingDelay, code.first >> 4);
            SetNumber(kSwingSpeed, code.first & 0x0F);
            SetNumber(kSwingCount, code.second & 0x7F);
            return SelectComboItem(kSwingCombo, (code.second & 0x80) != 0 ? 1 : 0);
        case 3:
            SetNumber(kWheelDelay, code.first >> 4);
            SetNumber(kWheelSpeed, code.first & 0x0F);
            SetNumber(kWheelCount, keys::RepeatCount(code));
            return SelectComboItem(kWheelCombo, (code.second & 0x80) != 0 ? 1 : 0);
        case 4:
            return SelectComboItem(kDpiCombo, TablePosition(keys::DpiFunctionTable, code));
        case 5:
            SetNumber(kFireInterval, code.first);
            return SetNumber(kFireCount, code.second);
        case 6:
            return FillKeyboardPage(code);
        case 7:
            return SelectComboItem(kMediaCombo, TablePosition(keys::ConsumerTable, code));
        case 8:
            return SelectComboItem(kSystemCombo, TablePosition(keys::SystemTable, code));
        case 9:
            return FillMacroPage(code);
        case 10:
            return SelectComboItem(kShootCombo, code.first);
        case 11:
            return SelectComboItem(kShortcutCombo, TablePosition(keys::ShortcutTable, code));
        default:
            return;
    }
}

void CKeySetControlUI::FillKeyboardPage(keys::AssignmentCode code) {
    const auto& table = keys::KeyboardKeyTable;
    if (code.first == 0) {
        if (const std::optional<size_t> found = keys::FindEntry(table, code)) {
            SetModifierOption(0);
            SetKeyFieldText(table[*found].name_key);
            keyUsage_ = table[*found].code.second;
            return;
        }
        // A code the key table does not know becomes "no key".
        SetModifierOption(-1);
        SetKeyFieldText({});
        keyUsage_ = 0;
        pair_.current.code = {at::kKeyboardKey, 0, 0};
        return;
    }
    // The option of the left modifier with that bit; any other modifier byte is dropped.
    int option = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (table[i].code.first == code.first) {
            option = static_cast<int>(i) + 1;
            break;
        }
    }
    if (option == 0) pair_.current.code.first = 0;
    SetModifierOption(option);
    keyUsage_ = 0;
    SetKeyFieldText({});
    if (code.second == 0) return;
    for (size_t i = keys::kKeyboardModifierCount; i < table.size(); ++i) {
        const keys::AssignmentCode entry = table[i].code;
        if (entry.type == at::kKeyboardKey && entry.first == 0 && entry.second == code.second) {
            SetKeyFieldText(table[i].name_key);
            keyUsage_ = entry.second;
            return;
        }
    }
}

void CKeySetControlUI::FillMacroPage(keys::AssignmentCode code) {
    // A macro beyond the list (deleted meanwhile) shows no macro at all.
    const bool valid = code.first < macroNames_.size();
    if (!valid) {
        SelectComboItem(kMacroCombo, -1);
        SelectComboItem(kMacroModeCombo, -1);
        ShowRepeatRow(false);
        return;
    }
    SelectComboItem(kMacroCombo, code.first);
    if (code.type == at::kMacroRepeat) {
        SetNumber(kMacroRepeat, code.second);
        SelectComboItem(kMacroModeCombo, kRepeatMode);
        ShowRepeatRow(true);
    } else {
        SelectComboItem(kMacroModeCombo, code.second < kRepeatMode ? code.second : -1);
        ShowRepeatRow(false);
    }
}

void CKeySetControlUI::ShowRepeatRow(bool shown) {
    if (toolkit::CControlUI* row = Find(kMacroRepeatRow)) row->SetVisible(shown);
}

// ---- Building an assignment ----

profile::KeyAssignmentPair CKeySetControlUI::BuildAssignment() {
    const int page = SelectedPage();
    keys::AssignmentCode& current = pair_.current.code;
    std::optional<keys::AssignmentCode> built;
    switch (page) {
        case 1:
            built = TableCode(keys::MouseButtonTable, ComboIndex(kMouseKeyCombo));
            break;
        case 2: {
            const int delay = ReadNumber(kSwingDelay, 0, kMaxNibble);
            const int speed = ReadNumber(kSwingSpeed, 0, kMaxNibble);
            const int count = ReadNumber(kSwingCount, 1, kMaxCount);
            built = keys::SwingCode(delay, speed, ComboIndex(kSwingCombo) == 1, count);
            break;
        }
        case 3: {
            const int delay = ReadNumber(kWheelDelay, 0, kMaxNibble);
            const int speed = ReadNumber(kWheelSpeed, 0, kMaxNibble);
            const int count = ReadNumber(kWheelCount, 1, kMaxCount);
            built = keys::WheelCode(delay, speed, ComboIndex(kWheelCombo) == 1, count);
            break;
        }
        case 4:
            built = TableCode(keys::DpiFunctionTable, ComboIndex(kDpiCombo));
            break;
        case 5: {
            const int interval = ReadNumber(kFireInterval, kMinFireInterval, 255);
            const int count = ReadNumber(kFireCount, 0, 255);
            built = keys::AssignmentCode{at::kFireKey, static_cast<uint8_t>(interval),
                                         static_cast<uint8_t>(count)};
            break;
        }
        case 6: {
            toolkit::CEditUI* field = Edit(kKeyField);
            const bool empty = field == nullptr || field->GetText().empty();
            built = keys::AssignmentCode{at::kKeyboardKey,
                                         keys::ModifierBitForOption(GetModifierOption()),
                                         empty ? uint8_t{0} : keyUsage_};
            break;
        }
        case 7:
            built = TableCode(keys::ConsumerTable, ComboIndex(kMediaCombo));
            break;
        case 8:
            built = TableCode(keys::SystemTable, ComboIndex(kSystemCombo));
            break;
        case 9: {
            const int macro = ComboIndex(kMacroCombo);
            const int mode = ComboIndex(kMacroModeCombo);
            // Without a macro (or a play mode) the current code stays as it is.
            if (macro < 0 || macro >= static_cast<int>(macroNames_.size()) || mode < 0) break;
            if (mode == kRepeatMode)
                built =
                    keys::AssignmentCode{at::kMacroRepeat, static_cast<uint8_t>(macro),
                                         static_cast<uint8_t>(ReadNumber(kMacroRepeat, 1, 255))};
            else
                built = keys::AssignmentCode{at::kMacroMode, static_cast<uint8_t>(macro),
                                             static_cast<uint8_t>(mode)};
            break;
        }
        case 10: {
            const int preset = ComboIndex(kShootCombo);
            if (preset >= 0 && preset < static_cast<int>(keys::ShootPresetNames.size()))
                built = keys::AssignmentCode{at::kShootPreset, static_cast<uint8_t>(preset), 0};
            break;
        }
        case 11:
            built = TableCode(keys::ShortcutTable, ComboIndex(kShortcutCombo));
            break;
        default:
            built = pair_.defaultAssignment.code;
            break;
    }
    if (built) current = *built;
    return pair_;
}

void CKeySetControlUI::Apply() {
    if (!hasKey_) return;
    device::CQuendalUSBDevice* model = Model();
    const profile::KeyAssignmentPair pair = BuildAssignment();
    if (model != nullptr) model->ApplyKeyAssignment(pair);
    SetButtonsEnabled(true);
}

void CKeySetControlUI::ChooseFirstItemIfNone(int page) {
    const std::string_view name = page == 9 ? kMacroCombo : TableCombo(page);
    if (!name.empty() && ComboIndex(name) < 0) SelectComboItem(name, 0);
    if (page == 9 && ComboIndex(kMacroModeCombo) < 0 && ComboIndex(kMacroCombo) >= 0) {
        SelectComboItem(kMacroModeCombo, 0);
        ShowRepeatRow(false);
    }
    if (page == 2 && ComboIndex(kSwingCombo) < 0) SelectComboItem(kSwingCombo, 0);
    if (page == 3 && ComboIndex(kWheelCombo) < 0) SelectComboItem(kWheelCombo, 0);
}

// ---- Events ----

void CKeySetControlUI::OnKeyClicked(int key) {
    device::CQuendalUSBDevice* model = Model();
    if (model == nullptr || key < 0) return;
    // The model shows the key's assignment here; a model that does not is asked directly.
    model->SelectKey(key);
    if (const std::optional<profile::KeyAssignmentPair> pair = model->GetKeyAssignment(key))
        SetKeyPair(*pair);
}

void CKeySetControlUI::RunKeySetCommand(Command command) {
    if (!hasKey_) return;
    switch (command) {
        case Command::kSave:
            Apply();
            break;
        case Command::kDefault:
            ShowDefault();
            SetButtonsEnabled(true);
            break;
        case Command::kCancel:
            ShowCurrent();
            SetButtonsEnabled(false);
            break;
        case Command::kSaveToProfile:
            SaveToDevice();
            break;
    }
}

void CKeySetControlUI::Tell(const std::string& text, bool isTextId) {
    toolkit::CPaintManagerUI* pm = GetManager();
    PanelDialogs().Tell(pm ? pm->GetPaintWindow() : 0, pm ? pm->GetDPI() : 96, text, isTextId);
}

void CKeySetControlUI::SaveToDevice() {
    device::CQuendalUSBDevice* model = Model();
    if (model == nullptr) return;
    const int r = model->WriteMacros(model->GetMacroList());
    if (r != 0) TellMacroWriteResult(*this, r, model->GetMacroCapacityUnits());
    if (r != 0 && r != -1) {
        // The macros do not fit: nothing is written and the key goes back to its default.
        RunKeySetCommand(Command::kDefault);
        RunKeySetCommand(Command::kSave);
        return;
    }
    model->WriteModelKeyAssignments(0);
    model->SaveProfile();
    SetButtonsEnabled(false);
}

void CKeySetControlUI::SetComboCheck(int n, bool selected) {
    if (!selected || n < 0 || n >= kModifierOptions) return;
    SetModifierOption(n);
    Apply();
}

void CKeySetControlUI::SelectFromList(List list, int) {
    switch (list) {
        case List::kFunction: {
            const int page = SelectedPage();
            if (page < 0) return;
            ShowPage(page);
            if (page == 6) {
                SetKeyFieldText({});
                keyUsage_ = 0;
                SetModifierOption(-1);
            }
            ChooseFirstItemIfNone(page);
            break;
        }
        case List::kMacroOver:
            ShowRepeatRow(ComboIndex(kMacroModeCombo) == kRepeatMode);
            if (ComboIndex(kMacroModeCombo) == kRepeatMode) ReadNumber(kMacroRepeat, 1, 255);
            break;
        default:
            break;
    }
    Apply();
}

void CKeySetControlUI::OnFieldEdited(Field field, const std::string&) {
    if (field == Field::kKeyboardText) {
        // The key field lost the focus: capture ends.
        capturing_ = false;
        SendHookSwitch(false);
        return;
    }
    Apply();
}

void CKeySetControlUI::OnKeyFieldFocused() {
    if (!hasKey_) return;
    capturing_ = true;
    SendHookSwitch(true);
}

void CKeySetControlUI::OnCapturedKey(uintptr_t wParam, intptr_t lParam) {
    // Each press arrives as a down and an up message; the down one decides.
    if (wParam != os::WM_KEYDOWN && wParam != os::WM_SYSKEYDOWN) return;
    if (lParam == 0 || !hasKey_ || SelectedPage() != 6) return;
    const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const std::optional<keys::KeyCapture> capture =
        keys::CaptureKey(static_cast<uint8_t>(record->scanCode),
                         (record->flags & LLKHF_EXTENDED) != 0, GetModifierOption());
    if (!capture) return;  // a key the catalogue does not offer changes nothing
    SetModifierOption(capture->modifier_option);
    SetKeyFieldText(capture->name_key);
    keyUsage_ = capture->code.second;
    Apply();
}

}  // namespace ui
