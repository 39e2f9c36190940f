// Index:
//   Hook messages and names: the tables the panel reads its triggers from.
//   Set-up: folder, event limit, the macro list.
//   Names: select, new, rename, delete, import, export.
//   Rows: the action list, saving, the device download.
//   Recording: start, stop, key and mouse events.
//   Routes: IMacroPanelView.
#include "ui/panels/macro/macro_control_ui.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "device/quendal_usb_device.h"
#include "os/debug_output.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "profile/basic_profiledata.h"
#include "toolkit/controls/edit_ui.h"
#include "toolkit/controls/label_ui.h"
#include "toolkit/controls/list_container_element_ui.h"
#include "toolkit/controls/list_label_element_ui.h"
#include "toolkit/controls/list_ui.h"
#include "toolkit/controls/menu_wnd.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/paint_manager_ui.h"
#include "toolkit/window_wnd.h"
#include "ui/device_hook.h"
#include "ui/panels/macro/macro_recording_host.h"
#include "ui/panels/panel_dialogs.h"
#include "ui/panels/profile/device_profile_ui.h"

namespace ui {

namespace {

using profile::MacroEvent;
using profile::MacroStore;

// ==== Hook messages and names ====

// The recording messages by their index among the input hook's twenty registered messages.
struct HookRecordMessage {
    int index;
    bool keyboard;
    RecordMode mode;
};
constexpr std::array<HookRecordMessage, 8> kHookRecordMessages = {{
    {2, true, RecordMode::kAppend},
    {3, false, RecordMode::kAppend},
    {4, true, RecordMode::kReplace},
    {5, true, RecordMode::kBefore},
    {6, true, RecordMode::kAfter},
    {11, false, RecordMode::kReplace},
    {12, false, RecordMode::kBefore},
    {13, false, RecordMode::kAfter},
}};

// The row menu's recording entries. kFromCheck: the delay mode follows "macro_check_time".
constexpr int kFromCheck = 0;
struct RecordEntry {
    std::string_view name;
    RecordMode mode;
    int delayMode;
};
constexpr std::array<RecordEntry, 7> kRecordEntries = {{
    {"redio_previous_record_time", RecordMode::kBefore, kFromCheck},
    {"redio_previous_constant_time", RecordMode::kBefore, 2},
    {"redio_previous_ignore_time", RecordMode::kBefore, 3},
    {"redio_later_record_time", RecordMode::kAfter, kFromCheck},
    {"redio_later_constant_time", RecordMode::kAfter, 2},
    {"redio_later_ignore_time", RecordMode::kAfter, 3},
    {"macro_action_edit", RecordMode::kReplace, 3},
}};

// The pointer-move buttons: the field of the distance and the row.
struct MoveEntry {
    device::IMacroPanelView::Command command;
    std::string_view field;
    int type;
    bool down;
};
constexpr std::array<MoveEntry, 4> kMoveEntries = {{
    {device::IMacroPanelView::Command::kInsertMoveLeft, "mouse_x_left_edit", kTypeMoveX, true},
    {device::IMacroPanelView::Command::kInsertMoveRight, "mouse_x_right_edit", kTypeMoveX, false},
    {device::IMacroPanelView::Command::kInsertMoveUp, "mouse_y_up_edit", kTypeMoveY, true},
    {device::IMacroPanelView::Command::kInsertMoveDown, "mouse_y_down_edit", kTypeMoveY, false},
}};

// The controls a selected macro enables.
constexpr std::array<std::string_view, 5> kEditingControls = {
    "macro_action_layout", "mouse_move_layout", "macro_btn_export", "macro_btn_name_sub",
    "macro_btn_name_edit"};

constexpr std::string_view kNameList = "macro_name_list";
constexpr std::string_view kActionList = "macro_action_list";
constexpr std::string_view kNameEdit = "macro_edit_macroname";
constexpr std::string_view kFixedDelayEdit = "macro_fixed_time_edit";
constexpr std::string_view kStartButton = "macro_btn_starredio";
constexpr std::string_view kStopButton = "macro_btn_stopredio";
constexpr std::string_view kRowName = "macro_action";
constexpr std::string_view kDelayField = "macro_delay";
constexpr uint32_t kDelayFieldColour = 0xFF444444;
constexpr int kDelayFieldHeight = 25;
constexpr int kDelayFieldChars = 6;

constexpr int kKeyboardKind = 1;
constexpr int kKeyboardReceiverKind = 9;

// The panel whose recording runs; one at a time.
CMacroControlUI* g_recording = nullptr;

// The repeat filters of each recording mode, for the program's life.
struct RepeatFilters {
    KeyRepeatFilter keys;
    MouseRepeatFilter mouse;
};
RepeatFilters& FiltersFor(RecordMode mode) {
    static std::array<RepeatFilters, 4> filters;
    switch (mode) {
        case RecordMode::kAppend:
            return filters[0];
        case RecordMode::kBefore:
            return filters[1];
        case RecordMode::kAfter:
            return filters[2];
        case RecordMode::kReplace:
            break;
    }
    return filters[3];
}

void Log(const std::string& text) {
    os::DebugOutput("macro panel: " + text + "\n");
}

uint32_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The row's event as the text of its JSON object, which the row carries as its user data.
std::string EventText(const MacroEvent& e) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "{\"Action\":\"%s\",\"Button\":%d,\"Delay\":\"%d\",\"Type\":%d}",
                  e.down ? "down" : "up", e.button, e.delay, e.type);
    return text;
}

// Styles a row's key label (keyLabel) or action label for the event.
void StyleRowLabel(toolkit::CControlUI* label, const RowLook& look, bool keyLabel) {
    label->SetAttribute("style", std::string(keyLabel ? look.keyStyle : look.actionStyle));
    if (keyLabel) {
        // The key's name in the user's language; the language switch relabels it.
        label->SetResourceText(true);
        label->SetText(std::string(look.nameKey));
    } else if (!look.actionKey.empty()) {
        label->SetResourceText(true);
        label->SetText(std::string(look.actionKey));
    } else {
        label->SetResourceText(false);
        label->SetText(look.actionText);
    }
}

// A disabled area shows its buttons and fields disabled too.
void SetEnabledWithChildren(toolkit::CControlUI* control, bool on) {
    control->SetEnabled(on);
    if (auto* box = dynamic_cast<toolkit::CContainerUI*>(control))
        for (int i = 0; i < box->GetCount(); ++i) SetEnabledWithChildren(box->GetItemAt(i), on);
}

IMacroRecordingHost* g_host = nullptr;

}  // namespace

IMacroRecordingHost* MacroRecordingHost() {
    return g_host;
}

void SetMacroRecordingHost(IMacroRecordingHost* host) {
    g_host = host;
}

// ==== Set-up ====

CMacroControlUI::CMacroControlUI() : clock_(SteadyMs) {}

CMacroControlUI::~CMacroControlUI() {
    // The desktop's keys never stay captured for a panel that is gone.
    if (recording_) {
        recording_ = false;
        g_recording = nullptr;
        if (IMacroRecordingHost* host = MacroRecordingHost()) host->EndMacroCapture();
    }
}

void CMacroControlUI::DoInit() {
    for (toolkit::CControlUI* p = GetParent(); p != nullptr && model_ == nullptr;
         p = p->GetParent())
        model_ = dynamic_cast<device::CQuendalUSBDevice*>(p);
    EnableEditing(false);
    if (toolkit::CControlUI* stop = Find(kStopButton)) stop->SetVisible(false);
}

bool CMacroControlUI::DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint,
                              toolkit::CControlUI* stopControl) {
    if (!loaded_ && model_ != nullptr && !model_->GetDataFolderName().empty()) EnsureStore();
    return CHorizontalLayoutUI::DoPaint(cr, rcPaint, stopControl);
}

void CMacroControlUI::DoEvent(toolkit::TEventUI& event) {
    if (event.Type == toolkit::UIEVENT_TIMER && event.wParam == kScrollTimer) {
        KillTimer(kScrollTimer);
        toolkit::CListUI* list = ActionList();
        const int row = list ? list->GetCurSel() : -1;
        if (row >= 0) list->EnsureVisible(list->GetItemAt(row));
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void CMacroControlUI::SetPos(toolkit::UiRect rc, bool needInvalidate) {
    toolkit::CControlUI* tools = Find("macro_tools_layout");
    auto* actions = dynamic_cast<toolkit::CContainerUI*>(Find("macro_actions_column"));
    const int dpi = GetManager() ? GetManager()->GetDPI() : 96;
    if (tools != nullptr && actions != nullptr) {
        const bool narrow = rc.GetWidth() * 96 < kWideLayoutWidth * dpi;
        if (narrow && tools->GetParent() == this) {
            Remove(tools, true);
            tools->SetFixedWidth(0);
            tools->SetFixedHeight(kToolsHeight);
            actions->Add(tools);
        } else if (!narrow && tools->GetParent() == actions) {
            actions->Remove(tools, true);
            tools->SetFixedHeight(0);
            tools->SetFixedWidth(kToolsWidth);
            Add(tools);
        }
    }
    CHorizontalLayoutUI::SetPos(rc, needInvalidate);
}

void CMacroControlUI::SetFolder(const std::string& folder) {
    store_.SetFolder(folder);
    folderSet_ = !folder.empty();
}

void CMacroControlUI::SetEventLimit(int limit) {
    store_.SetEventLimit(limit);
    rows_.SetEventLimit(store_.EventLimit());
    limitSet_ = true;
}

void CMacroControlUI::LoadMacros() {
    if (!folderSet_) {
        Log("no user data folder: the macros cannot be listed");
        return;
    }
    store_.LoadList();
    loaded_ = true;
    FillNames(-1);
    SelectMacro(-1);
}

bool CMacroControlUI::EnsureStore() {
    if (loaded_) return true;
    if (model_ == nullptr) {
        Log("no device model around the panel");
        return false;
    }
    if (!folderSet_) SetFolder(model_->UserDataFolder());
    if (!limitSet_) {
        const int kind = model_->GetDeviceKind();
        SetEventLimit(kind == kKeyboardKind || kind == kKeyboardReceiverKind
                          ? MacroStore::kKeyboardEventLimit
                          : MacroStore::kMouseEventLimit);
    }
    LoadMacros();
    return loaded_;
}

toolkit::CControlUI* CMacroControlUI::Find(std::string_view name) const {
    toolkit::CPaintManagerUI* pm = GetManager();
    return pm ? pm->FindSubControlByName(const_cast<CMacroControlUI*>(this), std::string(name))
              : nullptr;
}

toolkit::CListUI* CMacroControlUI::NameList() const {
    return dynamic_cast<toolkit::CListUI*>(Find(kNameList));
}

toolkit::CListUI* CMacroControlUI::ActionList() const {
    return dynamic_cast<toolkit::CListUI*>(Find(kActionList));
}

int CMacroControlUI::SelectedMacro() const {
    const toolkit::CListUI* list = NameList();
    const int index = list ? list->GetCurSel() : -1;
    return index < store_.Count() ? index : -1;
}

bool CMacroControlUI::IsFixedDelayChecked() const {
    const auto* check = dynamic_cast<const toolkit::COptionUI*>(Find("macro_check_time"));
    return check != nullptr && check->IsSelected();
}

// ==== Names ====

void CMacroControlUI::FillNames(int select) {
    toolkit::CListUI* list = NameList();
    if (list == nullptr) {
        Log("the skin has no " + std::string(kNameList));
        return;
    }
    list->RemoveAll();
    for (const MacroStore::Entry& entry : store_.List()) {
        auto* item = new toolkit::CListLabelElementUI;
        item->SetFixedHeight(kRowHeight);
        item->SetText(entry.name);
        item->SetToolTip(entry.name);
        item->SetUserData(entry.id);
        list->Add(item);
    }
    if (select >= 0) list->SelectItem(select, false, false);
}

void CMacroControlUI::EnableEditing(bool on) {
    for (std::string_view name : kEditingControls)
        if (toolkit::CControlUI* c = Find(name)) SetEnabledWithChildren(c, on);
}

void CMacroControlUI::SelectMacro(int index) {
    if (recording_) return;
    toolkit::CListUI* list = NameList();
    if (list != nullptr && list->GetCurSel() != index) list->SelectItem(index, false, false);
    toolkit::CControlUI* nameEdit = Find(kNameEdit);
    if (index < 0 || index >= store_.Count() || store_.List()[index].id.empty()) {
        rows_.Load({});
        ShowRows();
        EnableEditing(false);
        if (nameEdit) {
            nameEdit->SetText("");
            nameEdit->SetToolTip("");
        }
        return;
    }
    EnableEditing(true);
    rows_.Load(store_.LoadEvents(index));
    ShowRows();
    if (nameEdit) {
        nameEdit->SetText(store_.List()[index].name);
        nameEdit->SetToolTip(store_.List()[index].name);
    }
}

void CMacroControlUI::NewMacro() {
    if (!EnsureStore() || !Ask("message_text_28")) return;
    const MacroStore::Result r = store_.AddMacro();
    Tell(r.message);
    if (!r.ok()) return;
    FillNames(r.index);
    SelectMacro(r.index);
    ListChanged();
}

void CMacroControlUI::RenameSelected() {
    const int index = SelectedMacro();
    toolkit::CControlUI* nameEdit = Find(kNameEdit);
    if (index < 0 || nameEdit == nullptr) return;
    const MacroStore::Result r = store_.RenameMacro(index, nameEdit->GetText());
    Tell(r.message);
    if (!r.ok()) return;
    FillNames(index);
    nameEdit->SetText(r.name);
    nameEdit->SetToolTip(r.name);
    ListChanged();
}

void CMacroControlUI::DeleteSelected() {
    const int index = SelectedMacro();
    if (index < 0 || model_ == nullptr || !Ask("message_text_4")) return;
    // The device's profiles, the current one last: the key assignments that name this macro
    // fall back to their defaults, those of the later macros follow their new numbers.
    auto* profiles = dynamic_cast<CDeviceProfileUI*>(model_->ProfilePanel());
    if (profiles == nullptr || profiles->List().SelectedIndex() < 0) {
        Log("no profile list: macro " + std::to_string(index) + " is not deleted");
        return;
    }
    const profile::ProfileList& list = profiles->List();
    const std::string current = list.CurrentProfilePath();
    profile::CBasicProfiledata doc;
    doc.SetDefaultPath(model_->DefaultTemplatePath());
    doc.LoadSection(current);
    if (MacroStore::IsMacroAssigned(doc.ReadKeyList(), index) && !Ask("message_text_2")) return;
    std::vector<std::string> paths;
    for (const std::string& path : list.ProfilePaths())
        if (path != current) paths.push_back(path);
    paths.push_back(current);
    const MacroStore::Deletion d = store_.DeleteMacro(index, paths, model_->DefaultTemplatePath());
    if (d.status != MacroStore::Status::kDone) {
        Log("macro " + std::to_string(index) + " not deleted");
        return;
    }
    FillNames(store_.Count() > 0 ? 0 : -1);
    SelectMacro(store_.Count() > 0 ? 0 : -1);
    // The current profile's keys changed on disk: the model takes them before it writes them.
    for (const std::string& changed : d.changedProfiles)
        if (changed == current) model_->LoadProfile();
    ListChanged();
    TellDevice();
}

void CMacroControlUI::ImportFile(const std::string& path) {
    if (path.empty() || !EnsureStore()) return;
    const MacroStore::Result r = store_.ImportMacro(path);
    Tell(r.message);
    if (!r.ok()) return;
    FillNames(r.index);
    SelectMacro(r.index);
    ListChanged();
}

void CMacroControlUI::ExportSelected(const std::string& path) {
    const int index = SelectedMacro();
    if (index < 0 || path.empty()) return;
    if (!store_.ExportMacro(index, path).ok()) Log("export to " + path + " not done");
}

void CMacroControlUI::ListChanged() {
    // The page's macro list (key labels, the key-set panel's macro page) follows the store.
    if (model_ != nullptr) model_->LoadLightingCatalogue();
}

// ==== Rows ====

void CMacroControlUI::ShowRows() {
    toolkit::CListUI* list = ActionList();
    if (list == nullptr) return;
    toolkit::CPaintManagerUI* pm = GetManager();
    // Rows that are there are relabelled in place: a row's own delay field may be the control
    // whose notification led here, and must outlive it.
    const int kept = list->GetCount() == rows_.Count() ? rows_.Count() : 0;
    if (kept == 0) list->RemoveAll();
    for (int i = 0; i < rows_.Count(); ++i) {
        const MacroEvent& e = rows_.Events()[i];
        const RowLook look = LookOf(e);
        if (i < kept) {
            auto* row = dynamic_cast<toolkit::CContainerUI*>(list->GetItemAt(i));
            if (row == nullptr || row->GetCount() < 3) continue;
            StyleRowLabel(row->GetItemAt(0), look, true);
            StyleRowLabel(row->GetItemAt(1), look, false);
            row->GetItemAt(2)->SetText(std::to_string(e.delay));
            row->SetUserData(EventText(e));
            continue;
        }
        auto* row = new toolkit::CListContainerElementUI;
        row->SetName(std::string(kRowName));
        row->SetFixedHeight(kRowHeight);
        row->SetUserData(EventText(e));
        row->SetAttribute("menu", "true");
        for (bool keyLabel : {true, false}) {
            auto* label = new toolkit::CLabelUI;
            if (pm != nullptr) label->SetManager(pm, nullptr, false);
            label->SetMouseEnabled(false);
            StyleRowLabel(label, look, keyLabel);
            row->Add(label);
        }
        auto* delay = new toolkit::CEditUI;
        if (pm != nullptr) delay->SetManager(pm, nullptr, false);
        delay->SetName(std::string(kDelayField));
        delay->SetAttribute("style", "macro_label_text_style");
        delay->SetBkColor(kDelayFieldColour);
        delay->SetFixedHeight(kDelayFieldHeight);
        delay->SetPadding({0, (kRowHeight - kDelayFieldHeight) / 2, 6, 0});
        delay->SetMaxChar(kDelayFieldChars);
        delay->SetNumberOnly(true);
        delay->SetText(std::to_string(e.delay));
        row->Add(delay);
        list->Add(row);
    }
    list->SelectItem(rows_.Selected(), false, false);
    if (rows_.Selected() >= 0) SetTimer(kScrollTimer, kScrollDelayMs);
}

void CMacroControlUI::SaveSoon() {
    // The delay fields' notifications come from inside the field; the save that may rebuild the
    // rows runs once the notification is done.
    os::MessageLoop* loop = os::MessageLoop::Current();
    if (loop == nullptr) {
        SaveMacro();
        return;
    }
    loop->PostTask([alive = std::weak_ptr<bool>(alive_), this] {
        if (alive.lock() && !recording_) SaveMacro();
    });
}

void CMacroControlUI::ReadDelayFields() {
    toolkit::CListUI* list = ActionList();
    if (list == nullptr) return;
    for (int i = 0; i < rows_.Count() && i < list->GetCount(); ++i) {
        toolkit::CControlUI* field =
            GetManager()->FindSubControlByName(list->GetItemAt(i), std::string(kDelayField));
        if (field != nullptr) rows_.SetDelay(i, MacroStore::DelayFromText(field->GetText()));
    }
    rows_.Select(list->GetCurSel());
}

void CMacroControlUI::RowsEdited() {
    ShowRows();
    SaveMacro();
}

void CMacroControlUI::SaveMacro() {
    const int index = SelectedMacro();
    if (index < 0 || store_.List()[index].id.empty()) return;
    ReadDelayFields();
    const int selected = rows_.Selected();
    MacroStore::SavedEvents saved = store_.SaveEvents(index, rows_.Events());
    // The rows show what was saved: delays raised to the least, rows beyond the limit gone.
    rows_.Load(std::move(saved.events));
    rows_.Select(selected);
    ShowRows();
    Tell(saved.message);
    if (!saved.written) {
        Log("macro " + std::to_string(index) + " not written");
        return;
    }
    TellDevice();
}

void CMacroControlUI::TellDevice() {
    if (model_ == nullptr) return;
    TellMacroWriteResult(*this, model_->WriteMacros(model_->GetMacroList()),
                         model_->GetMacroCapacityUnits());
    model_->WriteModelKeyAssignments(0);
}

void CMacroControlUI::InsertMouseButton(std::string_view menuName) {
    if (SelectedMacro() < 0) return;
    ReadDelayFields();
    for (const MacroEvent& e : MouseButtonRows(menuName)) rows_.InsertAfterSelection(e);
    RowsEdited();
}

void CMacroControlUI::InsertMove(int type, bool down, std::string_view field) {
    if (SelectedMacro() < 0) return;
    ReadDelayFields();
    const toolkit::CControlUI* edit = Find(field);
    const std::string text = edit ? edit->GetText() : std::string();
    // The distance is one byte on the device.
    const int distance = static_cast<int>(std::strtoul(text.c_str(), nullptr, 10) & 0xFF);
    rows_.InsertAfterSelection(MacroEvent{.down = down, .button = distance, .type = type});
    RowsEdited();
}

// ==== Recording ====

void CMacroControlUI::ReadFixedDelay() {
    auto* edit = dynamic_cast<toolkit::CEditUI*>(Find(kFixedDelayEdit));
    if (edit == nullptr) return;
    const unsigned long typed = std::strtoul(edit->GetText().c_str(), nullptr, 10);
    long value = static_cast<long>(std::min<unsigned long>(typed, MacroStore::kMaxDelay));
    if (value < MacroStore::kMinDelay) {
        value = MacroStore::kMinDelay;
        Tell("message_text_31");
    }
    const std::string text = std::to_string(value);
    edit->SetText(text);
    edit->SetSel(text.size(), text.size());
    rows_.SetFixedDelay(static_cast<int>(value));
}

void CMacroControlUI::Lock(bool locked) {
    for (std::string_view name : {"macro_name_tab", "macro_action_list"}) {
        toolkit::CControlUI* c = Find(name);
        if (c == nullptr) continue;
        c->SetMouseEnabled(!locked);
        if (auto* box = dynamic_cast<toolkit::CContainerUI*>(c)) box->SetMouseChildEnabled(!locked);
    }
    for (std::string_view name : {"macro_tab_macroaction_edit", "macro_tab_macrodelay_edit"})
        if (toolkit::CControlUI* c = Find(name)) SetEnabledWithChildren(c, !locked);
    if (toolkit::CControlUI* start = Find(kStartButton)) start->SetVisible(!locked);
    if (toolkit::CControlUI* stop = Find(kStopButton)) stop->SetVisible(locked);
}

bool CMacroControlUI::StartRecording(RecordMode mode, DelayMode delay) {
    if (recording_ || g_recording != nullptr || SelectedMacro() < 0) return false;
    ReadDelayFields();
    if (mode != RecordMode::kAppend && rows_.Selected() < 0) {
        Log("recording before, after or over a row needs a selected row");
        return false;
    }
    if (delay == DelayMode::kFixed) ReadFixedDelay();
    IMacroRecordingHost* host = MacroRecordingHost();
    if (host == nullptr || !host->BeginMacroCapture(static_cast<int>(mode))) {
        Log("the desktop's keys cannot be taken: no recording");
        Tell("macro_record_refused");
        return false;
    }
    rows_.BeginRecording(delay, clock_());
    recordMode_ = mode;
    recording_ = true;
    g_recording = this;
    Lock(true);
    return true;
}

void CMacroControlUI::StopRecording() {
    if (!recording_) return;
    recording_ = false;
    g_recording = nullptr;
    Lock(false);
    if (IMacroRecordingHost* host = MacroRecordingHost()) host->EndMacroCapture();
    SaveMacro();
}

void CMacroControlUI::StopAnyRecording() {
    if (g_recording != nullptr) g_recording->StopRecording();
}

bool CMacroControlUI::OnStopButton(int x, int y) const {
    const toolkit::CControlUI* stop = Find(kStopButton);
    toolkit::CPaintManagerUI* pm = GetManager();
    if (stop == nullptr || pm == nullptr) return false;
    toolkit::CWindowWnd* window = toolkit::CWindowWnd::FromHandle(pm->GetPaintWindow());
    const toolkit::UiRect& r = stop->GetPos();
    const toolkit::UiPoint origin =
        window ? window->ClientToScreen({r.left, r.top}) : toolkit::UiPoint{r.left, r.top};
    return x >= origin.x && x < origin.x + r.GetWidth() && y >= origin.y &&
           y < origin.y + r.GetHeight();
}

void CMacroControlUI::AfterRecordedRow() {
    ShowRows();
    SetTimer(kScrollTimer, kScrollDelayMs);
}

void CMacroControlUI::OnKeyEvent(RecordMode mode, uint32_t keyMessage, uint32_t scanCode,
                                 bool extended) {
    if (!recording_) return;
    const bool down = keyMessage == os::WM_KEYDOWN || keyMessage == os::WM_SYSKEYDOWN;
    if (!FiltersFor(mode).keys.Pass(down, scanCode, extended)) return;
    const std::optional<MacroEvent> event = KeyEventFor(down, scanCode, extended);
    if (!event) return;
    if (mode == RecordMode::kReplace) {
        if (rows_.ReplaceSelected(*event)) ShowRows();
        return;
    }
    if (rows_.AddRecorded(mode, *event, clock_())) AfterRecordedRow();
}

void CMacroControlUI::OnMouseEvent(RecordMode mode, uint32_t mouseMessage, int x, int y,
                                   uint32_t mouseData) {
    if (!recording_) return;
    const std::optional<MacroEvent> event = MouseEventFor(mouseMessage, mouseData);
    if (!event || !FiltersFor(mode).mouse.Pass(*event)) return;
    // Stopping the recording with the left button is not part of the macro.
    if (event->button == 1 && OnStopButton(x, y)) return;
    if (mode == RecordMode::kReplace) {
        if (rows_.ReplaceSelected(*event)) ShowRows();
        return;
    }
    if (rows_.AddRecorded(mode, *event, clock_())) AfterRecordedRow();
}

void CMacroControlUI::OpenRowMenu() {
    toolkit::CPaintManagerUI* pm = GetManager();
    toolkit::CWindowWnd* window =
        pm ? toolkit::CWindowWnd::FromHandle(pm->GetPaintWindow()) : nullptr;
    if (window == nullptr) return;
    if (toolkit::CMenuWnd::CreateMenu(nullptr, std::string(kRowMenu), window->GetCursorPos(), pm) ==
        nullptr)
        Log("the row menu cannot be opened");
}

// ==== Routes ====

void CMacroControlUI::RunMacroCommand(Command command) {
    if (!EnsureStore()) return;
    if (recording_ && command != Command::kStopRecording) return;
    IPanelDialogs& dialogs = PanelDialogs();
    toolkit::CPaintManagerUI* pm = GetManager();
    const toolkit::HWND owner = pm ? pm->GetPaintWindow() : 0;
    switch (command) {
        case Command::kStartRecording:
            StartRecording(RecordMode::kAppend,
                           IsFixedDelayChecked() ? DelayMode::kFixed : DelayMode::kRecorded);
            return;
        case Command::kStopRecording:
            StopRecording();
            return;
        case Command::kAddName:
            NewMacro();
            return;
        case Command::kRemoveName:
            DeleteSelected();
            return;
        case Command::kEditName:
            RenameSelected();
            return;
        case Command::kSave:
            SaveMacro();
            return;
        case Command::kDelay:
            SaveSoon();
            return;
        case Command::kCancel:
            SelectMacro(SelectedMacro());
            return;
        case Command::kExport: {
            const int index = SelectedMacro();
            if (index < 0) return;
            ExportSelected(dialogs.ChooseFile(owner, IPanelDialogs::FileKind::kMacro, true,
                                              store_.List()[index].name + ".mac"));
            return;
        }
        case Command::kImport:
            ImportFile(dialogs.ChooseFile(owner, IPanelDialogs::FileKind::kMacro, false, ""));
            return;
        default:
            break;
    }
    for (const MoveEntry& m : kMoveEntries)
        if (m.command == command) return InsertMove(m.type, m.down, m.field);
    if (SelectedMacro() < 0) return;
    ReadDelayFields();
    bool changed = false;
    switch (command) {
        case Command::kUp:
            changed = rows_.MoveSelected(-1);
            break;
        case Command::kDown:
            changed = rows_.MoveSelected(1);
            break;
        case Command::kToTop:
            changed = rows_.MoveSelectedToEnd(true);
            break;
        case Command::kToBottom:
            changed = rows_.MoveSelectedToEnd(false);
            break;
        case Command::kDelete:
            changed = rows_.DeleteSelected();
            break;
        case Command::kDeleteAll:
            rows_.DeleteAll();
            changed = true;
            break;
        default:
            break;
    }
    if (changed) RowsEdited();
}

void CMacroControlUI::SelectMacroName(int index) {
    if (!EnsureStore()) return;
    SelectMacro(index);
}

void CMacroControlUI::OnDelayEdited(const std::string&) {
    if (!recording_) SaveSoon();
}

void CMacroControlUI::OnActionActivated() {
    if (!recording_ && SelectedMacro() >= 0) OpenRowMenu();
}

bool CMacroControlUI::OnMenuCommand(const std::string& name) {
    for (const RecordEntry& r : kRecordEntries) {
        if (!toolkit::EqualsNoCase(r.name, name)) continue;
        if (recording_) return true;
        const DelayMode delay =
            r.delayMode == kFromCheck
                ? (IsFixedDelayChecked() ? DelayMode::kFixed : DelayMode::kRecorded)
                : static_cast<DelayMode>(r.delayMode);
        StartRecording(r.mode, delay);
        return true;
    }
    if (MouseButtonRows(name).empty()) return false;
    if (!recording_) InsertMouseButton(name);
    return true;
}

void CMacroControlUI::OnHookRecord(int hookMessage, uintptr_t wParam, intptr_t lParam) {
    if (!recording_ || lParam == 0) return;
    for (const HookRecordMessage& m : kHookRecordMessages) {
        if (m.index != hookMessage) continue;
        if (m.keyboard) {
            const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
            OnKeyEvent(m.mode, static_cast<uint32_t>(wParam), key->scanCode,
                       (key->flags & LLKHF_EXTENDED) != 0);
        } else {
            const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(lParam);
            OnMouseEvent(m.mode, static_cast<uint32_t>(wParam), mouse->x, mouse->y,
                         mouse->mouseData);
        }
        return;
    }
}

bool CMacroControlUI::Ask(const std::string& textId) {
    return AskFromPanel(*this, textId);
}

void CMacroControlUI::Tell(std::string_view textId) {
    TellFromPanel(*this, textId);
}

}  // namespace ui
