// The key assignment panel as the shipped skin builds it, inside the keyboard and mouse pages,
// with a device model that keeps a key list: showing assignments page by page, building them
// from the controls, key capture, the buttons, the labels and markers on the key buttons, and
// pictures of the panel on both pages.
#include "ui/panels/keyset/key_set_control_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/quendal_usb_device.h"
#include "keys/assignment_tables.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/testing/temp_user_folders.h"
#include "toolkit/controls/combo_ui.h"
#include "toolkit/controls/edit_ui.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/controls/tab_layout_ui.h"
#include "toolkit/driver_window.h"
#include "toolkit/paint_manager_ui.h"
#include "toolkit/resource_manager.h"
#include "toolkit/test_driver.h"
#include "toolkit/testing/shipped_skin_session.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/device_hook.h"
#include "ui/panels/lighting/light_control_ui.h"
#include "ui/panels/panel_dialogs.h"
#include "ui/panels/profile/device_profile_ui.h"
#include "ui/testing/page_controls.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using keys::AssignmentCode;
using KeySet = device::IKeySetPanelView;
using toolkit::CControlUI;

// A keyboard or mouse model with a key list: the panel's edits land in it, and the operations of
// the save button are written down.
class KeyListDevice : public device::CQuendalUSBDevice {
  public:
    std::optional<profile::KeyAssignmentPair> GetKeyAssignment(int key) override {
        if (key < 0 || key >= static_cast<int>(list.size())) return std::nullopt;
        return list[key];
    }
    void ApplyKeyAssignment(const profile::KeyAssignmentPair& pair) override {
        applied.push_back(pair.current.code);
        if (GetSelectedKey() >= 0 && GetSelectedKey() < static_cast<int>(list.size()))
            list[GetSelectedKey()] = pair;
        RelabelKeys();
    }
    std::vector<std::string> GetMacroList() override {
        calls.push_back("GetMacroList");
        return {};
    }
    int WriteMacros(const std::vector<std::string>&) override {
        calls.push_back("WriteMacros");
        return writeMacrosResult;
    }
    int WriteModelKeyAssignments(int bank) override {
        calls.push_back("WriteModelKeyAssignments " + std::to_string(bank));
        return 1;
    }
    void SaveProfile() override { calls.push_back("SaveProfile"); }
    void SetCapacityUnits(uint8_t units) { deviceInfo_.bytes[6] = units; }

    std::vector<profile::KeyAssignmentPair> list;
    std::vector<AssignmentCode> applied;
    std::vector<std::string> calls;
    int writeMacrosResult = 0;
};

// The defaults of the eleven mouse buttons.
const AssignmentCode kMouseDefaults[] = {
    {0x10, 0x01, 0},    {0x10, 0x02, 0},    {0x10, 0x04, 0},    {0x10, 0x08, 0},
    {0x10, 0x10, 0},    {0x13, 0x01, 0},    {0x13, 0x02, 0},    {0x13, 0x03, 0},
    {0x12, 0x01, 0x01}, {0x12, 0x01, 0xFF}, {0x20, 0x00, 0x04},
};

struct Page {
    const char* file;
    const char* rootClass;
    int kind;
    const char* stem;
};
const Page kKeyboard = {"XML\\DeviceXml\\keyboarddevice_7322.xml", "QuendalKeyboardDevice", 1,
                        "keyboard"};
const Page kMouse = {"XML\\DeviceXml\\mousedevice.xml", "QuendalMouseDevice", 2, "mouse"};

// Notes the main window's key capture switch (message 1054) as the panel sends it.
struct HookSwitch {
    std::vector<int> sent;
    os::FunctionTarget target{[this](uint32_t msg, os::WPARAM w, os::LPARAM) -> os::LRESULT {
        if (msg == CKeySetControlUI::kInputHookMessage) sent.push_back(static_cast<int>(w));
        return 0;
    }};
    os::HWND hwnd = 0;
};

class TellRecorder : public IPanelDialogs {
  public:
    bool Ask(toolkit::HWND, int, const std::string&) override { return false; }
    void Tell(toolkit::HWND, int, const std::string& text, bool) override { told.push_back(text); }
    std::string ChooseFile(toolkit::HWND, FileKind, bool, const std::string&) override {
        return {};
    }
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
    std::vector<std::string> told;
};

class KeySetControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session_.Begin();
        SetPanelDialogs(&dialogs_);
    }
    void TearDown() override {
        SetPanelDialogs(nullptr);
        Close();
    }
    void Close() {
        if (hook_.hwnd != 0) os::DestroyTarget(hook_.hwnd);
        hook_.hwnd = 0;
        session_.End(driver_, window_);
    }

    bool Open(const Page& page, int dpi = 96, const std::string& language = "lan_en.xml") {
        const std::string skin =
            "<Window size=\"1000,466\"><VerticalLayout name=\"root\" bkcolor=\"#FF15171B\" "
            "inset=\"18,14,18,14\"><Include source=\"" +
            std::string(page.file) + "\"/></VerticalLayout></Window>";
        window_ = std::make_unique<toolkit::DriverWindow>(skin);
        window_->SetControlCreator([&page, this](const std::string& name) -> CControlUI* {
            if (toolkit::CControlUI* control = ui::testing::CreatePageControl(name)) return control;
            if (name != page.rootClass) return nullptr;
            model_ = new KeyListDevice;
            return model_;
        });
        if (!toolkit::CResourceManager::GetInstance().LoadLanguage(language)) {
            ADD_FAILURE() << "cannot load " << language;
            return false;
        }
        if (window_->Create(0, "page", toolkit::UI_WNDSTYLE_DIALOG | toolkit::WS_VISIBLE, 0, 0, 0,
                            1000, 466) == 0 ||
            model_ == nullptr) {
            ADD_FAILURE() << "page not built: " << window_->GetBuildError();
            return false;
        }
        if (dpi != 96) window_->GetPaintManager().SetDPI(dpi);
        driver_ = std::make_unique<toolkit::UiTestDriver>(*window_, window_->GetPaintManager());
        // As the main window and the model set up the page.
        model_->SetDeviceKind(page.kind);
        model_->SetDataFolderName(page.stem);
        model_->SetPageName(page.stem);
        model_->SetKeyCount(page.kind == 1 ? device::CQuendalUSBDevice::kProgramKeyCount : 11);
        model_->BindPageControls();
        for (size_t i = 0; i < model_->keyButtons().size(); ++i) {
            const AssignmentCode code =
                page.kind == 1 ? keys::ProgramKeyTable[i] : kMouseDefaults[i];
            const profile::KeyAssignment key{static_cast<uint16_t>(i), code};
            model_->list.push_back({key, key});
        }
        hook_.hwnd = os::CreateTarget(&hook_.target);
        model_->SetMainWindow(hook_.hwnd);
        panel_ = dynamic_cast<CKeySetControlUI*>(model_->KeySetView());
        if (panel_ == nullptr || model_->KeySetPanel() != panel_) {
            ADD_FAILURE() << "the page holds no key assignment panel";
            return false;
        }
        ShowKeyArea();
        Route();
        driver_->Render();
        return true;
    }

    // The key assignment tab of the page.
    void ShowKeyArea() {
        if (auto* tab = driver_->FindAs<toolkit::COptionUI>("key_Op_tab"))
            tab->Selected(true, false);
        model_->SetFunctionTab(2);
        driver_->Render();
    }

    // The main window's routes of the panel's controls, as far as these tests need them.
    void Route() {
        window_->SetNotifyHook([this](toolkit::TNotifyUI& msg) {
            const std::string name = msg.pSender ? msg.pSender->GetName() : "";
            static const std::map<std::string, KeySet::List> lists = {
                {"keyset_function_combo", KeySet::List::kFunction},
                {"keyset_macro_over_combo", KeySet::List::kMacroOver},
                {"keyset_mousekey_combo", KeySet::List::kMouseKey},
                {"keyset_mousewheel_combo", KeySet::List::kMouseWheel},
                {"keyset_mouseswing_combo", KeySet::List::kMouseSwing},
                {"keyset_media_combo", KeySet::List::kMedia},
                {"keyset_macro_combo", KeySet::List::kMacro},
            };
            static const std::map<std::string, KeySet::Field> fields = {
                {"keyset_keyboard_text_edit", KeySet::Field::kKeyboardText},
                {"keyset_mousewheel_num_edit", KeySet::Field::kWheelCount},
                {"keyset_mouseswing_delay_edit", KeySet::Field::kSwingDelay},
                {"keyset_mousefire_interval_edit", KeySet::Field::kFireInterval},
            };
            static const std::map<std::string, KeySet::Command> commands = {
                {"key_butt_keysave", KeySet::Command::kSave},
                {"key_butt_keydefalut", KeySet::Command::kDefault},
                {"key_butt_keycancel", KeySet::Command::kCancel},
                {"key_butt_prosave", KeySet::Command::kSaveToProfile},
            };
            if (msg.sType == "itemselect" && lists.count(name)) {
                panel_->SelectFromList(lists.at(name), static_cast<int>(msg.wParam));
            } else if (msg.sType == "killfocus" && fields.count(name)) {
                panel_->OnFieldEdited(fields.at(name), msg.pSender->GetText());
            } else if (msg.sType == "setfocus" && name == "keyset_keyboard_text_edit") {
                panel_->OnKeyFieldFocused();
            } else if (msg.sType == "selectchanged" && name.starts_with("key_ComBox_check_")) {
                panel_->SetComboCheck(std::stoi(name.substr(17)),
                                      static_cast<toolkit::COptionUI*>(msg.pSender)->IsSelected());
            } else if (msg.sType == "click" && commands.count(name)) {
                panel_->RunKeySetCommand(commands.at(name));
            } else if (msg.sType == "click" && name.starts_with("key_") && name.size() > 4 &&
                       name.find_first_not_of("0123456789", 4) == std::string::npos) {
                panel_->OnKeyClicked(std::stoi(name.substr(4)));
            }
        });
    }

    CControlUI* Find(const std::string& name) const { return driver_->Find(name); }
    std::string Text(const std::string& name) const {
        CControlUI* c = Find(name);
        return c ? c->GetText() : "<missing " + name + ">";
    }
    int ComboIndex(const std::string& name) const {
        auto* combo = driver_->FindAs<toolkit::CComboUI>(name);
        return combo ? combo->GetCurSel() : -2;
    }
    int TabShown() const {
        auto* tabs = driver_->FindAs<toolkit::CTabLayoutUI>("function_switch_tablayout");
        return tabs ? tabs->GetCurSel() : -2;
    }
    static std::string Resolved(std::string_view id) {
        return toolkit::CResourceManager::GetInstance().GetText(std::string(id));
    }
    // Clicks key n on the picture, as the user chooses a key.
    void ChooseKey(int n) {
        ASSERT_TRUE(driver_->Click("key_" + std::to_string(n))) << driver_->LastError();
        driver_->Pump();
    }
    void Choose(const std::string& combo, int index) {
        auto* c = driver_->FindAs<toolkit::CComboUI>(combo);
        ASSERT_NE(c, nullptr) << combo;
        ASSERT_TRUE(c->SelectItem(index, false, true)) << combo << " " << index;
        driver_->Pump();
    }
    // Types text into an edit and leaves it, as the user would.
    void TypeInto(const std::string& edit, const std::string& text) {
        auto* e = driver_->FindAs<toolkit::CEditUI>(edit);
        ASSERT_NE(e, nullptr) << edit;
        ASSERT_TRUE(driver_->Click(edit)) << driver_->LastError();
        e->SetText("");
        ASSERT_TRUE(driver_->Type(text));
        window_->GetPaintManager().SetFocus(nullptr);
        driver_->Pump();
    }
    void Capture(uint32_t scanCode, bool extended, uint32_t message = os::WM_KEYDOWN) {
        KBDLLHOOKSTRUCT record{0, scanCode, extended ? LLKHF_EXTENDED : 0u, 0, 0};
        panel_->OnCapturedKey(message, reinterpret_cast<intptr_t>(&record));
        driver_->Pump();
    }
    AssignmentCode Current(int key) const { return model_->list[key].current.code; }

    os::testing::TempUserFolders folders_{"brasvik-keyset-test"};
    toolkit::testing::ShippedSkinSession session_;
    std::unique_ptr<toolkit::DriverWindow> window_;
    std::unique_ptr<toolkit::UiTestDriver> driver_;
    KeyListDevice* model_ = nullptr;
    CKeySetControlUI* panel_ = nullptr;
    HookSwitch hook_;
    TellRecorder dialogs_;
};

// ---- Showing an assignment ----

TEST_F(KeySetControlTest, AKeyOnItsDefaultShowsPageZeroEvenForAKeyboardKey) {
    ASSERT_TRUE(Open(kKeyboard));
    EXPECT_FALSE(Find("keyset_layout")->IsVisible()) << "no key chosen yet";
    EXPECT_TRUE(Find("keyset_hint_label")->IsVisible());
    ChooseKey(64);  // A, assigned A
    EXPECT_TRUE(Find("keyset_layout")->IsVisible());
    EXPECT_EQ(panel_->SelectedPage(), 0);
    EXPECT_EQ(TabShown(), 0);
    EXPECT_EQ(Text("keyset_key_name_label"), "A");
}

// Each kind of code opens its own page with its controls filled.
TEST_F(KeySetControlTest, EachCodeShowsItsPageWithItsControls) {
    ASSERT_TRUE(Open(kMouse));
    struct Case {
        AssignmentCode code;
        int page;
        const char* control;
        int index;  // the drop-down's item, or -1 for none
    };
    const Case cases[] = {
        {{0x10, 0x02, 0}, 1, "keyset_mousekey_combo", 2},       // right button
        {{0x11, 0x23, 0x85}, 2, "keyset_mouseswing_combo", 1},  // swing right
        {{0x12, 0x23, 0x05}, 3, "keyset_mousewheel_combo", 0},  // wheel up
        {{0x13, 0x03, 0}, 4, "keyset_mousedpi_combo", 2},
        {{0x30, 0xE9, 0x00}, 7, "keyset_media_combo", 6},  // volume up
        {{0x40, 0x02, 0}, 8, "keyset_system_combo", 1},
        {{0x72, 0x03, 0}, 10, "keyset_gunkey_combo", 3},
        {{0x20, 0x10, 0x16}, 11, "keyset_combokey_combo", 3},  // right Ctrl + S: save
    };
    ChooseKey(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        panel_->ShowAssignment(c.code);
        EXPECT_EQ(panel_->SelectedPage(), c.page);
        EXPECT_EQ(TabShown(), c.page);
        EXPECT_EQ(ComboIndex(c.control), c.index);
    }
    EXPECT_EQ(Text("keyset_mouseswing_delay_edit"), "2");
    EXPECT_EQ(Text("keyset_mouseswing_speed_edit"), "3");
    EXPECT_EQ(Text("keyset_mouseswing_num_edit"), "5");
    // A page the function list does not offer closes the panel rather than show wrong controls.
    panel_->ShowAssignment({0x23, 0, 0});
    EXPECT_FALSE(Find("keyset_layout")->IsVisible());
}

TEST_F(KeySetControlTest, AKeyboardOffersNoDpiAndNoShootPage) {
    ASSERT_TRUE(Open(kKeyboard));
    ChooseKey(1);
    panel_->ShowAssignment({0x13, 0x01, 0});
    EXPECT_FALSE(Find("keyset_layout")->IsVisible());
    panel_->ShowAssignment({0x30, 0xE2, 0x00});
    EXPECT_TRUE(Find("keyset_layout")->IsVisible());
    EXPECT_EQ(panel_->SelectedPage(), 7);
}

TEST_F(KeySetControlTest, KeyboardCodesShowTheirModifierAndKey) {
    ASSERT_TRUE(Open(kKeyboard));
    ChooseKey(1);
    panel_->ShowAssignment({0x20, 0x01, 0x04});  // Ctrl + A
    EXPECT_EQ(panel_->SelectedPage(), 6);
    EXPECT_EQ(panel_->GetModifierOption(), 1);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "A");
    panel_->ShowAssignment({0x20, 0x00, 0x29});  // Esc alone
    EXPECT_EQ(panel_->GetModifierOption(), 0);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), Resolved("keyboard_key_Esc"));
    // A usage the key table does not know becomes "no key".
    panel_->ShowAssignment({0x20, 0x00, 0xF0});
    EXPECT_EQ(panel_->GetModifierOption(), -1);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "");
    EXPECT_EQ(panel_->KeyPair().current.code, (AssignmentCode{0x20, 0, 0}));
}

TEST_F(KeySetControlTest, AMacroBeyondTheListShowsNoMacroAndIsKeptAsItIs) {
    ASSERT_TRUE(Open(kMouse));
    panel_->SetMacroList({"Combo", "Reload"});
    ChooseKey(3);
    panel_->ShowAssignment({0x71, 0x01, 0x07});
    EXPECT_EQ(panel_->SelectedPage(), 9);
    EXPECT_EQ(ComboIndex("keyset_macro_combo"), 1);
    EXPECT_EQ(ComboIndex("keyset_macro_over_combo"), 4);
    EXPECT_TRUE(Find("keyset_macro_cycle_layout")->IsVisible());
    EXPECT_EQ(Text("keyset_macro_cycle_edit"), "7");

    // The list has two macros: index 2 is the first one beyond it.
    model_->list[3].current.code = {0x70, 0x02, 0x01};
    ChooseKey(3);
    EXPECT_EQ(panel_->SelectedPage(), 9);
    EXPECT_EQ(ComboIndex("keyset_macro_combo"), -1);
    EXPECT_EQ(ComboIndex("keyset_macro_over_combo"), -1);
    EXPECT_FALSE(Find("keyset_macro_cycle_layout")->IsVisible());
    EXPECT_EQ(panel_->BuildAssignment().current.code, (AssignmentCode{0x70, 0x02, 0x01}));
}

// ---- Building and applying ----

TEST_F(KeySetControlTest, FireIntervalFiveStoresTenAndShowsIt) {
    ASSERT_TRUE(Open(kMouse));
    ChooseKey(4);
    Choose("keyset_function_combo", 5);
    TypeInto("keyset_mousefire_interval_edit", "5");
    EXPECT_EQ(Current(4).type, 0x14);
    EXPECT_EQ(Current(4).first, 10);
    EXPECT_EQ(Text("keyset_mousefire_interval_edit"), "10");
}

TEST_F(KeySetControlTest, WheelDownThreeStoresFdAndShowsCountThreeDown) {
    ASSERT_TRUE(Open(kMouse));
    ChooseKey(2);
    Choose("keyset_function_combo", 3);
    Choose("keyset_mousewheel_combo", 1);
    TypeInto("keyset_mousewheel_num_edit", "3");
    EXPECT_EQ(Current(2).type, 0x12);
    EXPECT_EQ(Current(2).second, 0xFD);
    // Shown again from the stored code.
    ChooseKey(0);
    ChooseKey(2);
    EXPECT_EQ(panel_->SelectedPage(), 3);
    EXPECT_EQ(Text("keyset_mousewheel_num_edit"), "3");
    EXPECT_EQ(ComboIndex("keyset_mousewheel_combo"), 1);
}

// Number fields take digits only and keep to the ranges the codes can hold.
TEST_F(KeySetControlTest, NumberFieldsTakeDigitsAndClamp) {
    ASSERT_TRUE(Open(kMouse));
    ChooseKey(2);
    Choose("keyset_function_combo", 2);
    TypeInto("keyset_mouseswing_delay_edit", "20");
    EXPECT_EQ(Text("keyset_mouseswing_delay_edit"), "15");
    EXPECT_EQ(Current(2).first >> 4, 15);
    panel_->ShowAssignment({0x11, 0x00, 0x00});
    EXPECT_EQ(panel_->BuildAssignment().current.code.second & 0x7F, 1) << "a count of 0 is 1";
    // Pasted text keeps its digits only.
    driver_->FindAs<toolkit::CEditUI>("keyset_mousewheel_num_edit")->SetText("1x2");
    Choose("keyset_function_combo", 3);
    EXPECT_EQ(Text("keyset_mousewheel_num_edit"), "12");
}

TEST_F(KeySetControlTest, FunctionPageSixClearsTheKeyFieldAndStoresUsageZero) {
    ASSERT_TRUE(Open(kKeyboard));
    ChooseKey(64);
    panel_->ShowAssignment({0x20, 0x01, 0x04});
    Choose("keyset_function_combo", 1);  // the mouse button page first
    Choose("keyset_function_combo", 6);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "");
    EXPECT_EQ(panel_->GetModifierOption(), -1);
    EXPECT_EQ(Current(64), (AssignmentCode{0x20, 0x00, 0x00}));
}

// ---- Key capture ----

TEST_F(KeySetControlTest, CaptureRunsWhileTheKeyFieldHasTheFocus) {
    ASSERT_TRUE(Open(kKeyboard));
    ChooseKey(30);
    Choose("keyset_function_combo", 6);
    ASSERT_TRUE(driver_->Click("keyset_keyboard_text_edit"));
    driver_->Pump();
    EXPECT_TRUE(panel_->IsCapturing());
    EXPECT_EQ(hook_.sent, std::vector<int>{1});
    window_->GetPaintManager().SetFocus(nullptr);
    driver_->Pump();
    EXPECT_FALSE(panel_->IsCapturing());
    EXPECT_EQ(hook_.sent, (std::vector<int>{1, 0}));

    // Ended from outside (the page goes out of sight): the field loses the focus too.
    ASSERT_TRUE(driver_->Click("keyset_keyboard_text_edit"));
    driver_->Pump();
    panel_->EndCapture();
    driver_->Pump();
    EXPECT_FALSE(panel_->IsCapturing());
    EXPECT_NE(window_->GetPaintManager().GetFocus(), Find("keyset_keyboard_text_edit"));
    EXPECT_EQ(hook_.sent.back(), 0);
}

TEST_F(KeySetControlTest, CapturedKeysBuildTheCode) {
    ASSERT_TRUE(Open(kKeyboard));
    ChooseKey(30);
    Choose("keyset_function_combo", 6);
    // Right Shift selects the Shift option and stores Shift alone.
    Capture(0x36, false);
    EXPECT_EQ(panel_->GetModifierOption(), 2);
    EXPECT_EQ(Current(30), (AssignmentCode{0x20, 0x02, 0x00}));
    // With Ctrl chosen, A stores Ctrl + A.
    ASSERT_TRUE(driver_->Click("key_ComBox_check_1"));
    driver_->Pump();
    Capture(0x1E, false);
    EXPECT_EQ(Current(30), (AssignmentCode{0x20, 0x01, 0x04}));
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "A");
    // The cap shows the combination; caps of unchanged keys keep their printed legends.
    EXPECT_EQ(Text("key_30"), Resolved("keyboard_key_LCtrl") + "+A");
    EXPECT_FALSE(driver_->FindAs<CDeviceKeyButtonUI>("key_30")->IsKeySetMarkerHidden());
    EXPECT_EQ(Text("key_0"), "Esc");
    // The key's release and keys the catalogue does not offer change nothing.
    const size_t applied = model_->applied.size();
    Capture(0x30, false, os::WM_KEYUP);  // B released
    Capture(0x5E, true);                 // a power key
    EXPECT_EQ(model_->applied.size(), applied);
    EXPECT_EQ(Current(30), (AssignmentCode{0x20, 0x01, 0x04}));
}

// ---- Buttons, labels and markers ----

TEST_F(KeySetControlTest, AppliedAssignmentsLabelAndMarkTheKeys) {
    ASSERT_TRUE(Open(kMouse));
    auto* button = driver_->FindAs<CDeviceKeyButtonUI>("key_3");
    ASSERT_NE(button, nullptr);
    ChooseKey(3);
    EXPECT_FALSE(Find("key_butt_keysave")->IsEnabled());
    Choose("keyset_function_combo", 7);
    Choose("keyset_media_combo", 1);
    EXPECT_EQ(Current(3), (AssignmentCode{0x30, 0xCD, 0x00}));
    EXPECT_EQ(button->ShownLabel(), Resolved("media_play"));
    EXPECT_FALSE(button->IsKeySetMarkerHidden());
    for (const char* name : {"key_butt_keysave", "key_butt_keycancel", "key_butt_prosave"})
        EXPECT_TRUE(Find(name)->IsEnabled()) << name;

    // Default shows the default; apply stores it and the marker goes.
    ASSERT_TRUE(driver_->Click("key_butt_keydefalut"));
    driver_->Pump();
    EXPECT_EQ(panel_->SelectedPage(), 0);
    ASSERT_TRUE(driver_->Click("key_butt_keysave"));
    driver_->Pump();
    EXPECT_EQ(Current(3), kMouseDefaults[3]);
    EXPECT_EQ(button->ShownLabel(), Resolved("mouse_key_back"));
    EXPECT_TRUE(button->IsKeySetMarkerHidden());
    ASSERT_TRUE(driver_->Click("key_butt_keycancel"));
    driver_->Pump();
    EXPECT_FALSE(Find("key_butt_keysave")->IsEnabled());
}

TEST_F(KeySetControlTest, SaveWritesMacrosKeyTableAndProfile) {
    ASSERT_TRUE(Open(kKeyboard));
    ChooseKey(2);
    Choose("keyset_function_combo", 7);
    model_->calls.clear();
    ASSERT_TRUE(driver_->Click("key_butt_prosave"));
    driver_->Pump();
    EXPECT_EQ(model_->calls,
              (std::vector<std::string>{"GetMacroList", "WriteMacros", "WriteModelKeyAssignments 0",
                                        "SaveProfile"}));
    EXPECT_FALSE(Find("key_butt_prosave")->IsEnabled());
    EXPECT_TRUE(dialogs_.told.empty());
}

TEST_F(KeySetControlTest, MacrosThatDoNotFitAreToldAndTheKeyGoesBackToItsDefault) {
    ASSERT_TRUE(Open(kKeyboard));
    model_->SetCapacityUnits(4);  // 512 bytes
    struct Case {
        int result;
        std::string told;
    };
    const std::string tooBig = FormatWithNumber(Resolved("message_text_16"), (600 - 512) / 4 + 1);
    const std::string tooLong = FormatWithNumber(Resolved("message_text_26"), 260 - 250);
    for (const Case& c : {Case{600, tooBig}, Case{260, tooLong}}) {
        ChooseKey(2);
        Choose("keyset_function_combo", 7);
        model_->calls.clear();
        dialogs_.told.clear();
        model_->writeMacrosResult = c.result;
        ASSERT_TRUE(driver_->Click("key_butt_prosave"));
        driver_->Pump();
        EXPECT_EQ(dialogs_.told, std::vector<std::string>{c.told});
        EXPECT_EQ(Current(2), keys::ProgramKeyTable[2]);
        EXPECT_EQ(model_->calls, (std::vector<std::string>{"GetMacroList", "WriteMacros"}));
    }
    // -1: told, and the key table is written all the same.
    model_->writeMacrosResult = -1;
    dialogs_.told.clear();
    ChooseKey(2);
    Choose("keyset_function_combo", 7);
    ASSERT_TRUE(driver_->Click("key_butt_prosave"));
    driver_->Pump();
    EXPECT_EQ(dialogs_.told, std::vector<std::string>{"message_text_7"});
    EXPECT_EQ(model_->calls.back(), "SaveProfile");
}

// The language changes: every key is labelled again in the new language.
TEST_F(KeySetControlTest, RelabellingFollowsTheLanguage) {
    ASSERT_TRUE(Open(kMouse));
    ChooseKey(1);
    Choose("keyset_function_combo", 1);  // the first mouse button: the right button clicks left
    ASSERT_EQ(Current(1), (AssignmentCode{0x10, 0x01, 0x00}));
    ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage("lan_cn.xml"));
    model_->RelabelKeys();
    // The mouse's buttons carry their labels as tooltips; keyboard keys on their caps.
    EXPECT_EQ(driver_->FindAs<CDeviceKeyButtonUI>("key_1")->GetToolTip(),
              Resolved("mouse_key_left"));
    EXPECT_EQ(driver_->FindAs<CDeviceKeyButtonUI>("key_0")->GetToolTip(),
              Resolved("mouse_key_left"));
    EXPECT_NE(Resolved("mouse_key_left"), "Left Button");
}

// ---- Pictures ----

// The panel on both pages with a few pages of functions, at 96 and 144 DPI in English and Chinese,
// written to build/screenshots/keyset/ for a look.
TEST_F(KeySetControlTest, Screenshots) {
    const fs::path out = fs::path(BRASVIK_BINARY_DIR) / "screenshots" / "keyset";
    fs::create_directories(out);
    struct Shot {
        const Page* page;
        int key;
        AssignmentCode code;
        const char* name;
    };
    const Shot shots[] = {
        {&kKeyboard, 64, {0x20, 0x01, 0x04}, "keyboard_combination"},
        {&kKeyboard, 2, {0x30, 0xCD, 0x00}, "keyboard_media"},
        {&kMouse, 3, {0x12, 0x12, 0xFD}, "mouse_wheel"},
        {&kMouse, 4, {0x71, 0x00, 0x05}, "mouse_macro"},
        {&kMouse, 0, {0x10, 0x01, 0x00}, "mouse_default"},
    };
    for (const auto& [language, stem] :
         {std::pair{"lan_en.xml", "en"}, std::pair{"lan_cn.xml", "cn"}}) {
        for (int dpi : {96, 144}) {
            for (const Shot& shot : shots) {
                ASSERT_TRUE(Open(*shot.page, dpi, language));
                panel_->SetMacroList({"Reload", "Combo 2"});
                model_->list[shot.key].current.code = shot.code;
                model_->RelabelKeys();
                ChooseKey(shot.key);
                driver_->Render();
                EXPECT_TRUE(driver_->SavePng((out / (std::string(shot.name) + "_" + stem + "_" +
                                                     std::to_string(dpi) + ".png"))
                                                 .string()));
                Close();
                session_.Begin();
            }
        }
    }
}

}  // namespace
}  // namespace ui
