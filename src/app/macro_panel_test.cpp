// The macro panel on the shipped keyboard and mouse pages (built through the main window's
// control factory), with the macros written under a temporary $XDG_DATA_HOME, the hook messages
// handed in as the main window hands them, a recording host that stands for the main window's
// input hook, and the panels' message boxes answered by a recorder.
#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatch/control_factory.h"
#include "app/testing/device_page_window.h"
#include "app/testing/dialog_fixture.h"
#include "device/quendal_usb_device.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "toolkit/controls/edit_ui.h"
#include "toolkit/controls/list_ui.h"
#include "toolkit/controls/menu_wnd.h"
#include "toolkit/controls/option_ui.h"
#include "ui/controls/combo_edit_container_element_ui.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/register_custom_controls.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/device_hook.h"
#include "ui/panels/macro/macro_control_ui.h"
#include "ui/panels/macro/macro_recording_host.h"
#include "ui/panels/panel_dialogs.h"

namespace app {
namespace {

using Command = device::IMacroPanelView::Command;
using toolkit::UiTestDriver;

// Hook message indexes among the twenty registered hook messages.
constexpr int kKbMacro = 2;
constexpr int kMsMacro = 3;
constexpr int kKbMacroPrevious = 5;

// A device model that records the downloads the panel has it do.
class DownloadModel : public device::CQuendalUSBDevice {
  public:
    std::vector<std::string> calls;
    int writeMacrosResult = 0;
    std::vector<std::string> GetMacroList() override { return {"0"}; }
    int WriteMacros(const std::vector<std::string>&) override {
        calls.push_back("WriteMacros");
        return writeMacrosResult;
    }
    int WriteModelKeyAssignments(int bank) override {
        calls.push_back("WriteModelKeyAssignments " + std::to_string(bank));
        return 1;
    }
};

class RecordingHost : public ui::IMacroRecordingHost {
  public:
    std::vector<int> begun;
    int ended = 0;
    bool refuse = false;
    bool BeginMacroCapture(int mode) override {
        if (refuse) return false;
        begun.push_back(mode);
        return true;
    }
    void EndMacroCapture() override { ++ended; }
};

class RecordedDialogs : public ui::IPanelDialogs {
  public:
    std::vector<std::string> shown;  // asked and told texts, in order
    bool answer = true;
    std::string chosenFile;
    bool Ask(toolkit::HWND, int, const std::string& textId) override {
        shown.push_back(textId);
        return answer;
    }
    void Tell(toolkit::HWND, int, const std::string& text, bool) override { shown.push_back(text); }
    std::string ChooseFile(toolkit::HWND, FileKind, bool, const std::string&) override {
        return chosenFile;
    }
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
};

Json::Value ReadJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Json::Value v;
    Json::Reader().parse(in, v);
    return v;
}

class MacroPanelTest : public testing::DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ui::RegisterCustomControls();
        ui::SetPanelDialogs(&dialogs_);
        ui::SetMacroRecordingHost(&host_);
        ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage("lan_en.xml"));
    }

    void TearDown() override {
        pageDriver_.reset();
        if (page_ && page_->GetHWND() != 0) page_->DestroyWindow();
        page_.reset();
        ui::SetMacroRecordingHost(nullptr);
        ui::SetPanelDialogs(nullptr);
        DialogFixture::TearDown();
    }

    void OpenPage(const std::string& file = "XML\\DeviceXml\\keyboarddevice_7322.xml", int kind = 1,
                  const std::string& folder = "keyboard") {
        std::string error;
        page_ = testing::OpenDevicePage(
            owner(), file, [this] { return model_ = new DownloadModel; }, error);
        ASSERT_NE(page_, nullptr) << error;
        ASSERT_NE(model_, nullptr);
        model_->SetDeviceKind(kind);
        model_->SetDataFolderName(folder);
        panel_ = dynamic_cast<ui::CMacroControlUI*>(model_->MacroPanel());
        ASSERT_NE(panel_, nullptr) << "the page hands out no macro panel";
        panel_->SetClock([this] { return now_; });
        pageDriver_ = std::make_unique<UiTestDriver>(*page_, page_->GetPaintManager());
        model_->SetFunctionTab(3);
        pageDriver_->Render();
    }

    // A new macro, selected, with rows of the given events.
    void NewMacroWith(const std::vector<profile::MacroEvent>& events) {
        panel_->RunMacroCommand(Command::kAddName);
        ASSERT_GE(panel_->SelectedMacro(), 0);
        if (events.empty()) return;
        profile::MacroStore store;
        store.SetFolder(model_->UserDataFolder());
        store.LoadList();
        store.SaveEvents(panel_->SelectedMacro(), events);
        panel_->SelectMacroName(panel_->SelectedMacro());
    }

    void Key(int hookMessage, uint32_t keyMessage, uint32_t scan, bool extended = false) {
        ui::KBDLLHOOKSTRUCT record{.vkCode = 0,
                                   .scanCode = scan,
                                   .flags = extended ? ui::LLKHF_EXTENDED : 0u,
                                   .time = now_,
                                   .dwExtraInfo = 0};
        panel_->OnHookRecord(hookMessage, keyMessage, reinterpret_cast<intptr_t>(&record));
    }
    void Mouse(int hookMessage, uint32_t mouseMessage, int x, int y) {
        ui::MOUSEHOOKSTRUCTEX record{};
        record.x = x;
        record.y = y;
        panel_->OnHookRecord(hookMessage, mouseMessage, reinterpret_cast<intptr_t>(&record));
    }

    toolkit::CListUI* Actions() {
        return dynamic_cast<toolkit::CListUI*>(pageDriver_->Find("macro_action_list"));
    }
    // The rows as the list shows them: key text, action text, delay field.
    std::vector<std::string> ShownRows() {
        std::vector<std::string> rows;
        toolkit::CListUI* list = Actions();
        for (int i = 0; i < list->GetCount(); ++i) {
            auto* row = dynamic_cast<toolkit::CContainerUI*>(list->GetItemAt(i));
            rows.push_back(row->GetItemAt(0)->GetText() + " " + row->GetItemAt(1)->GetText() + " " +
                           row->GetItemAt(2)->GetText());
        }
        return rows;
    }
    Json::Value SavedEvents() {
        const Json::Value list = ReadJson(model_->UserDataFolder() + "macro.config");
        const std::string id =
            list["MacroInfo"][static_cast<Json::ArrayIndex>(panel_->SelectedMacro())]["Guid"]
                .asString();
        return ReadJson(model_->UserDataFolder() + id + ".mac")["Events"];
    }

    RecordedDialogs dialogs_;
    RecordingHost host_;
    std::unique_ptr<toolkit::DriverWindow> page_;
    std::unique_ptr<UiTestDriver> pageDriver_;
    DownloadModel* model_ = nullptr;
    ui::CMacroControlUI* panel_ = nullptr;
    uint32_t now_ = 5000;
};

constexpr uint32_t kScanA = 0x1E;

TEST_F(MacroPanelTest, ARecordedPressIsSavedWithItsGapAndDownloaded) {
    OpenPage();
    NewMacroWith({});
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"message_text_28"});
    panel_->RunMacroCommand(Command::kStartRecording);
    ASSERT_TRUE(panel_->IsRecording());
    EXPECT_EQ(host_.begun, std::vector<int>{4});
    EXPECT_FALSE(pageDriver_->Find("macro_btn_starredio")->IsVisible());
    EXPECT_TRUE(pageDriver_->Find("macro_btn_stopredio")->IsVisible());

    now_ += 40;
    Key(kKbMacro, os::WM_KEYDOWN, kScanA);
    // Auto-repeat of the held key adds nothing.
    for (int i = 0; i < 25; ++i) {
        now_ += 40;
        if (i < 3) Key(kKbMacro, os::WM_KEYDOWN, kScanA);
    }
    now_ = 5040 + 120;
    Key(kKbMacro, os::WM_KEYUP, kScanA);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"A Press 120", "A Release 0"}));

    model_->calls.clear();
    panel_->RunMacroCommand(Command::kStopRecording);
    EXPECT_FALSE(panel_->IsRecording());
    EXPECT_EQ(host_.ended, 1);
    EXPECT_TRUE(pageDriver_->Find("macro_btn_starredio")->IsVisible());
    // Saved at the end of the recording: the last delay raised to the least, and the device
    // downloads the macros and its key assignments.
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"A Press 120", "A Release 10"}));
    const Json::Value events = SavedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["Action"].asString(), "down");
    EXPECT_EQ(events[0]["Button"].asInt(), 4);
    EXPECT_EQ(events[0]["Type"].asInt(), 10);
    EXPECT_EQ(events[0]["Delay"].asString(), "120");
    EXPECT_EQ(events[1]["Delay"].asString(), "10");
    EXPECT_EQ(model_->calls,
              (std::vector<std::string>{"WriteMacros", "WriteModelKeyAssignments 0"}));
}

TEST_F(MacroPanelTest, AFixedDelayBelowTheLeastIsRaisedWithAMessage) {
    OpenPage();
    NewMacroWith({});
    dynamic_cast<toolkit::COptionUI*>(pageDriver_->Find("macro_check_time"))->Selected(true);
    pageDriver_->Find("macro_fixed_time_edit")->SetText("5");
    dialogs_.shown.clear();
    panel_->RunMacroCommand(Command::kStartRecording);
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"message_text_31"});
    EXPECT_EQ(pageDriver_->Find("macro_fixed_time_edit")->GetText(), "10");
    for (bool down : {true, false, true, false}) {
        now_ += 700;
        Key(kKbMacro, down ? os::WM_KEYDOWN : os::WM_KEYUP, down ? kScanA : kScanA);
    }
    // A down, A up, A down, A up: every recorded row waits the fixed delay.
    panel_->RunMacroCommand(Command::kStopRecording);
    for (const Json::Value& e : SavedEvents()) EXPECT_EQ(e["Delay"].asString(), "10");
    EXPECT_EQ(SavedEvents().size(), 4u);
}

TEST_F(MacroPanelTest, StoppingWithTheLeftButtonIsNotRecorded) {
    OpenPage();
    NewMacroWith({});
    panel_->RunMacroCommand(Command::kStartRecording);
    toolkit::CControlUI* stop = pageDriver_->Find("macro_btn_stopredio");
    pageDriver_->Render();
    const toolkit::UiRect r = stop->GetPos();
    ASSERT_GT(r.GetWidth(), 0);
    const toolkit::UiPoint onStop =
        page_->ClientToScreen({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    // A right click on the button and a left click elsewhere are recorded.
    Mouse(kMsMacro, os::WM_RBUTTONDOWN, onStop.x, onStop.y);
    Mouse(kMsMacro, os::WM_RBUTTONUP, onStop.x, onStop.y);
    Mouse(kMsMacro, os::WM_LBUTTONDOWN, onStop.x - r.GetWidth(), onStop.y);
    Mouse(kMsMacro, os::WM_LBUTTONUP, onStop.x - r.GetWidth(), onStop.y);
    Mouse(kMsMacro, os::WM_LBUTTONDOWN, onStop.x, onStop.y);
    // The button's click ends the recording (the main window routes it); its release may come
    // from the hook before or after that.
    Mouse(kMsMacro, os::WM_LBUTTONUP, onStop.x, onStop.y);
    panel_->RunMacroCommand(Command::kStopRecording);
    Mouse(kMsMacro, os::WM_LBUTTONUP, onStop.x, onStop.y);
    EXPECT_FALSE(panel_->IsRecording());
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"Right Button Press 10", "Right Button Release 10",
                                        "Left Button Press 10", "Left Button Release 10"}));
}

TEST_F(MacroPanelTest, RecordingBeforeTheSelectedRowWithoutDelays) {
    OpenPage();
    std::vector<profile::MacroEvent> five;
    for (int i = 0; i < 5; ++i)
        five.push_back({.down = true, .button = 0x1E + i, .type = 10, .delay = 100});
    NewMacroWith(five);
    Actions()->SelectItem(2, false, false);
    ASSERT_TRUE(panel_->OnMenuCommand("redio_previous_ignore_time"));
    EXPECT_EQ(host_.begun, std::vector<int>{8});
    for (uint32_t scan : {0x2Du, 0x15u}) {
        Key(kKbMacroPrevious, os::WM_KEYDOWN, scan);
        Key(kKbMacroPrevious, os::WM_KEYUP, scan);
    }
    panel_->RunMacroCommand(Command::kStopRecording);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"1 Press 100", "2 Press 10", "X Press 10",
                                                     "X Release 10", "Y Press 10", "Y Release 10",
                                                     "3 Press 100", "4 Press 100", "5 Press 100"}));
}

TEST_F(MacroPanelTest, AFullKeyboardMacroTakesNoKeysAndSavingCutsInsertedRows) {
    OpenPage();
    NewMacroWith(std::vector<profile::MacroEvent>(
        90, profile::MacroEvent{.down = true, .button = 4, .type = 10, .delay = 10}));
    ASSERT_EQ(Actions()->GetCount(), 90);
    panel_->RunMacroCommand(Command::kStartRecording);
    Key(kKbMacro, os::WM_KEYDOWN, 0x2D);
    EXPECT_EQ(Actions()->GetCount(), 90);
    panel_->RunMacroCommand(Command::kStopRecording);

    // An inserted mouse row goes past the limit; the save that follows every edit cuts the
    // list back to the limit and says so.
    Actions()->SelectItem(0, false, false);
    dialogs_.shown.clear();
    ASSERT_TRUE(panel_->OnMenuCommand("left_down"));
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"message_text_17"});
    EXPECT_EQ(Actions()->GetCount(), 90);
    const Json::Value saved = SavedEvents();
    ASSERT_EQ(saved.size(), 90u);
    EXPECT_EQ(saved[1]["Type"].asInt(), 1);
}

TEST_F(MacroPanelTest, ALeftClickWithoutASelectionGoesAfterTheFirstRow) {
    OpenPage("XML\\DeviceXml\\mousedevice.xml", 2, "mouse");
    std::vector<profile::MacroEvent> three;
    for (int i = 0; i < 3; ++i)
        three.push_back({.down = true, .button = 0x1E + i, .type = 10, .delay = 30});
    NewMacroWith(three);
    ASSERT_TRUE(panel_->OnMenuCommand("left_click"));
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"1 Press 30", "Left Button Press 50",
                                        "Left Button Release 50", "2 Press 30", "3 Press 30"}));
    EXPECT_EQ(Actions()->GetCurSel(), 2);
    // Pointer moves take their distance from the field beside the button, in one byte.
    pageDriver_->Find("mouse_x_left_edit")->SetText("300");
    panel_->RunMacroCommand(Command::kInsertMoveLeft);
    EXPECT_EQ(ShownRows()[3], "Pointer left 44 50");
    EXPECT_EQ(SavedEvents().size(), 6u);
}

TEST_F(MacroPanelTest, TypedDelaysAndRowMovesAreSavedAtOnce) {
    OpenPage();
    NewMacroWith({{.down = true, .button = 4, .type = 10, .delay = 20},
                  {.down = false, .button = 4, .type = 10, .delay = 30},
                  {.down = true, .button = 5, .type = 10, .delay = 40}});
    // A delay typed into a row is saved when the field lets go of it, raised to the least.
    auto* second = dynamic_cast<toolkit::CContainerUI*>(Actions()->GetItemAt(1));
    toolkit::CControlUI* field = second->GetItemAt(2);
    field->SetText("3");
    panel_->OnDelayEdited("3");
    os::MessageLoop::Current()->RunOnce(0);
    EXPECT_EQ(SavedEvents()[1]["Delay"].asString(), "10");
    // The field that sent the notification is the same control, showing the saved value.
    EXPECT_EQ(dynamic_cast<toolkit::CContainerUI*>(Actions()->GetItemAt(1))->GetItemAt(2), field);
    EXPECT_EQ(field->GetText(), "10");

    Actions()->SelectItem(2, false, false);
    panel_->RunMacroCommand(Command::kToTop);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"B Press 40", "A Press 20", "A Release 10"}));
    EXPECT_EQ(Actions()->GetCurSel(), 0);
    panel_->RunMacroCommand(Command::kDown);
    panel_->RunMacroCommand(Command::kDelete);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"A Press 20", "A Release 10"}));
    EXPECT_EQ(SavedEvents().size(), 2u);
    panel_->RunMacroCommand(Command::kDeleteAll);
    EXPECT_EQ(SavedEvents().size(), 0u);
}

TEST_F(MacroPanelTest, NamesAreAddedRenamedImportedAndExported) {
    OpenPage("XML\\DeviceXml\\mousedevice.xml", 2, "mouse");
    // Without a macro the editing areas take no input.
    EXPECT_FALSE(pageDriver_->Find("macro_btn_starredio")->IsEnabled());
    EXPECT_FALSE(pageDriver_->Find("macro_btn_export")->IsEnabled());
    dialogs_.answer = false;
    panel_->RunMacroCommand(Command::kAddName);
    EXPECT_EQ(panel_->store().Count(), 0);
    dialogs_.answer = true;
    NewMacroWith({{.down = true, .button = 1, .type = 1, .delay = 15}});
    EXPECT_TRUE(pageDriver_->Find("macro_btn_starredio")->IsEnabled());
    EXPECT_EQ(pageDriver_->Find("macro_edit_macroname")->GetText(), "macro_1");

    // A taken name is refused with its message; another one is kept.
    panel_->RunMacroCommand(Command::kAddName);
    pageDriver_->Find("macro_edit_macroname")->SetText("macro_1");
    dialogs_.shown.clear();
    panel_->RunMacroCommand(Command::kEditName);
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"message_text_5"});
    pageDriver_->Find("macro_edit_macroname")->SetText("Jump");
    panel_->RunMacroCommand(Command::kEditName);
    EXPECT_EQ(panel_->store().List()[1].name, "Jump");
    EXPECT_EQ(dynamic_cast<toolkit::CListUI*>(pageDriver_->Find("macro_name_list"))
                  ->GetItemAt(1)
                  ->GetText(),
              "Jump");

    // The first macro exported and imported again comes back under its title, with its rows.
    panel_->SelectMacroName(0);
    dialogs_.chosenFile = dir_ + "/Click.mac";
    panel_->RunMacroCommand(Command::kExport);
    ASSERT_TRUE(std::filesystem::exists(dialogs_.chosenFile));
    panel_->RunMacroCommand(Command::kImport);
    ASSERT_EQ(panel_->store().Count(), 3);
    EXPECT_EQ(panel_->store().List()[2].name, "Click");
    EXPECT_EQ(panel_->SelectedMacro(), 2);
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"Left Button Press 15"});
}

TEST_F(MacroPanelTest, DeletingAMacroAsksRemovesItsFileAndSelectsTheFirst) {
    OpenPage();
    NewMacroWith({});
    NewMacroWith({{.down = true, .button = 4, .type = 10, .delay = 20}});
    NewMacroWith({});
    ASSERT_EQ(panel_->store().Count(), 3);
    panel_->SelectMacroName(1);
    const std::string file = panel_->store().MacroFilePath(1);
    ASSERT_TRUE(std::filesystem::exists(file));
    dialogs_.answer = false;
    panel_->RunMacroCommand(Command::kRemoveName);
    EXPECT_EQ(panel_->store().Count(), 3);
    dialogs_.answer = true;
    dialogs_.shown.clear();
    model_->calls.clear();
    panel_->RunMacroCommand(Command::kRemoveName);
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"message_text_4"});
    ASSERT_EQ(panel_->store().Count(), 2);
    EXPECT_EQ(panel_->store().List()[0].name, "macro_1");
    EXPECT_EQ(panel_->store().List()[1].name, "macro_3");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(panel_->SelectedMacro(), 0);
    EXPECT_EQ(pageDriver_->Find("macro_edit_macroname")->GetText(), "macro_1");
    EXPECT_EQ(model_->calls,
              (std::vector<std::string>{"WriteMacros", "WriteModelKeyAssignments 0"}));
}

TEST_F(MacroPanelTest, ARecordingNeverLeavesTheDesktopCaptured) {
    OpenPage();
    NewMacroWith({});
    // Keys that cannot be taken start no recording, and the user is told.
    host_.refuse = true;
    dialogs_.shown.clear();
    panel_->RunMacroCommand(Command::kStartRecording);
    EXPECT_FALSE(panel_->IsRecording());
    EXPECT_EQ(dialogs_.shown, std::vector<std::string>{"macro_record_refused"});
    EXPECT_TRUE(pageDriver_->Find("macro_btn_starredio")->IsVisible());
    host_.refuse = false;

    // The window closing or the device going ends the recording that runs, and saves it.
    panel_->RunMacroCommand(Command::kStartRecording);
    ASSERT_TRUE(panel_->IsRecording());
    Key(kKbMacro, os::WM_KEYDOWN, kScanA);
    ui::CMacroControlUI::StopAnyRecording();
    EXPECT_FALSE(panel_->IsRecording());
    EXPECT_EQ(host_.ended, 1);
    EXPECT_EQ(SavedEvents().size(), 1u);
    // A stopped panel takes no more hook messages.
    Key(kKbMacro, os::WM_KEYUP, kScanA);
    EXPECT_EQ(Actions()->GetCount(), 1);

    // A page that goes away while it records gives the keys back.
    panel_->RunMacroCommand(Command::kStartRecording);
    ASSERT_TRUE(panel_->IsRecording());
    pageDriver_.reset();
    page_->DestroyWindow();
    page_.reset();
    EXPECT_EQ(host_.ended, 2);
}

TEST_F(MacroPanelTest, AComboEditRowBuildsItsChildrenFromItsSkin) {
    auto window = std::make_unique<toolkit::DriverWindow>(
        "<Window size=\"300,100\"><List name=\"list\"><ComboEditContainerElement name=\"row\" "
        "height=\"30\" normalimage=\"file='none.png'\"/></List></Window>");
    window->SetControlCreator([&window](const std::string& name) {
        return dispatch::CreateSkinControl(name, window.get(), &window->GetPaintManager());
    });
    ASSERT_NE(window->Create(owner(), "rows", toolkit::UI_WNDSTYLE_DIALOG, 0, 0, 0, 300, 100), 0u)
        << window->GetBuildError();
    auto* row = dynamic_cast<ui::CComboEditContainerElementUI*>(
        window->GetPaintManager().FindControl("row"));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->Text1(), nullptr);
    EXPECT_NE(row->Text2(), nullptr);
    EXPECT_NE(row->DelayEdit(), nullptr);
    window->DestroyWindow();
}

// The panel with a few rows of keys, buttons and moves, a row selected, and its row menu, on the
// keyboard and the mouse page at both DPIs in English and Chinese, into
// build/screenshots/macro_panel/ for a look.
TEST_F(MacroPanelTest, WritesScreenshotsOfThePanelAndItsRowMenu) {
    namespace fs = std::filesystem;
    const fs::path out = fs::path(BRASVIK_BINARY_DIR) / "screenshots" / "macro_panel";
    fs::create_directories(out);
    testing::ForEachPageShot(
        {testing::kKeyboardPageCase, testing::kMousePageCase},
        [&](const testing::DevicePageCase& page, int dpi, const std::string& language) {
            TearDown();
            SetUp();
            ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage(language));
            OpenPage(page.file, page.kind, page.folder);
            NewMacroWith({});
            panel_->RunMacroCommand(Command::kAddName);
            NewMacroWith({{.down = true, .button = 0x02, .type = 9, .delay = 35},
                          {.down = true, .button = 0x04, .type = 10, .delay = 120},
                          {.down = false, .button = 0x04, .type = 10, .delay = 48},
                          {.down = false, .button = 0x02, .type = 9, .delay = 10},
                          {.down = true, .button = 1, .type = 1, .delay = 60},
                          {.down = false, .button = 1, .type = 1, .delay = 60},
                          {.down = true, .button = 25, .type = 5, .delay = 10}});
            Actions()->SelectItem(1, false, false);
            dynamic_cast<toolkit::COptionUI*>(pageDriver_->Find("macro_Op_tab"))
                ->Selected(true, false);
            if (dpi != 96) page_->GetPaintManager().SetDPI(dpi);
            pageDriver_->Render();
            const std::string lang = language.substr(4, 2);
            const std::string name =
                std::string(page.stem) + "_" + lang + "_" + std::to_string(dpi);
            ASSERT_TRUE(pageDriver_->SavePng((out / (name + ".png")).string()));
            toolkit::CMenuWnd* menu =
                toolkit::CMenuWnd::CreateMenu(nullptr, std::string(ui::CMacroControlUI::kRowMenu),
                                              {200, 200}, &page_->GetPaintManager());
            ASSERT_NE(menu, nullptr);
            {
                UiTestDriver menuDriver(*menu, menu->GetPaintManager());
                menuDriver.Render();
                ASSERT_TRUE(menuDriver.SavePng((out / (name + "_menu.png")).string()));
            }
            menu->Close(0);
        });
}

}  // namespace
}  // namespace app
