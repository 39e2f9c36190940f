// The shipped keyboard page with the keyboard model at its root: the system area shows the
// model's stored values, and in the custom map mode a click on a key or a rubber band over the
// picture paints the keys with the lighting panel's colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/keyboard/quendal_keyboard_device.h"
#include "os/message_loop.h"
#include "os/testing/temp_user_folders.h"
#include "toolkit/controls/edit_ui.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/controls/slider_ui.h"
#include "toolkit/driver_window.h"
#include "toolkit/paint_manager_ui.h"
#include "toolkit/resource_manager.h"
#include "toolkit/test_driver.h"
#include "toolkit/testing/shipped_skin_session.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/panels/lighting/light_control_ui.h"
#include "ui/panels/profile/device_profile_ui.h"
#include "ui/testing/page_controls.h"

namespace app {
namespace {

using R = profile::LightingRecord;
using toolkit::CControlUI;

class KeyboardPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session_.Begin();
        const std::string skin =
            "<Window size=\"1000,466\"><VerticalLayout name=\"root\" inset=\"18,14,18,14\">"
            "<Include source=\"XML\\DeviceXml\\keyboarddevice_7322.xml\"/></VerticalLayout>"
            "</Window>";
        window_ = std::make_unique<toolkit::DriverWindow>(skin);
        window_->SetControlCreator([this](const std::string& name) -> CControlUI* {
            if (toolkit::CControlUI* control = ui::testing::CreatePageControl(name)) return control;
            if (name != "QuendalKeyboardDevice") return nullptr;
            model_ = new device::CQuendalKeyboardDevice;
            return model_;
        });
        ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage("lan_en.xml"));
        ASSERT_NE(window_->Create(0, "page", toolkit::UI_WNDSTYLE_DIALOG | toolkit::WS_VISIBLE, 0,
                                  0, 0, 1000, 466),
                  0u)
            << window_->GetBuildError();
        ASSERT_NE(model_, nullptr);
        driver_ = std::make_unique<toolkit::UiTestDriver>(*window_, window_->GetPaintManager());
        // As the device bar does when it builds the page.
        model_->SetPageName("XML\\DeviceXml\\keyboarddevice_7322.xml");
        model_->SetDataFolderName("keyboard");
        model_->SetKeyCount(170);
        model_->SetLedCount(170);
        model_->BindPageControls();
        model_->LoadProfile();
        driver_->Render();
    }
    void TearDown() override { session_.End(driver_, window_); }

    bool Selected(const std::string& name) {
        auto* option = dynamic_cast<toolkit::COptionUI*>(driver_->Find(name));
        return option != nullptr && option->IsSelected();
    }
    uint8_t Green(int key) { return model_->GetLedColour(key).value_or(device::LedColour{}).green; }

    os::testing::TempUserFolders folders_;
    os::MessageLoop loop_;
    toolkit::testing::ShippedSkinSession session_;
    std::unique_ptr<toolkit::DriverWindow> window_;
    std::unique_ptr<toolkit::UiTestDriver> driver_;
    device::CQuendalKeyboardDevice* model_ = nullptr;  // owned by the window
};

TEST_F(KeyboardPageTest, TheSystemAreaShowsTheStoredValues) {
    model_->SetRepeatRate(9);
    model_->SetRepeatDelayOption(2, true);
    model_->SetKeyboardFlag(device::CQuendalUSBDevice::KeyboardFlag::kSix, true);
    model_->SetKeyboardFlag(device::CQuendalUSBDevice::KeyboardFlag::kWinLock, false);
    // What was stored comes back with the profile.
    model_->LoadProfile();
    model_->RefreshPage();
    auto* slider = dynamic_cast<toolkit::CSliderUI*>(driver_->Find("repeat_rate_slider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 9);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Selected("repeat_delay_check_" + std::to_string(n)), n == 2) << n;
    EXPECT_EQ(driver_->Find("repeat_delay_time_label1")->GetText(), "Keys repeat after 750ms");
    EXPECT_TRUE(Selected("6flag_option"));
    EXPECT_FALSE(Selected("winlockflag_option"));
    EXPECT_FALSE(Selected("wflag_option"));
    EXPECT_FALSE(dynamic_cast<toolkit::CEditUI*>(driver_->Find("repeat_input_richedit"))
                     ->GetTipValue()
                     .empty());
}

TEST_F(KeyboardPageTest, InTheCustomMapAClickOrARubberBandPaintsTheKeys) {
    R r = model_->GetLightingRecord();
    r[R::kMode] = device::CQuendalKeyboardDevice::kCustomMapMode;
    r[R::kRed] = 0;
    r[R::kGreen] = 255;  // the panel's green swatch
    r[R::kBlue] = 0;
    model_->SetLightingRecord(r);
    model_->SetFunctionTab(1);
    for (int key = 0; key < 170; ++key) model_->SetLedColour(key, {0, 0, 0, 255});

    constexpr int kA = 64;
    ASSERT_TRUE(driver_->Click("key_" + std::to_string(kA))) << driver_->LastError();
    EXPECT_EQ(Green(kA), 255);
    EXPECT_EQ(Green(kA + 1), 0);

    // On another tab a click selects the key for its assignment and paints nothing.
    model_->SetFunctionTab(2);
    ASSERT_TRUE(driver_->Click("key_65"));
    EXPECT_EQ(Green(65), 0);

    model_->SetFunctionTab(1);
    const toolkit::UiRect& picture = driver_->Find("SelectPanel")->GetPos();
    ASSERT_TRUE(driver_->Drag({picture.left + 1, picture.top + 1},
                              {picture.right - 1, picture.bottom - 1}));
    int painted = 0;
    for (CControlUI* key : model_->keyButtons())
        if (key->IsVisible()) {
            int n = std::stoi(key->GetName().substr(4));
            painted += Green(n) == 255 ? 1 : 0;
            EXPECT_EQ(Green(n), 255) << key->GetName();
        }
    EXPECT_GT(painted, 100);
}

}  // namespace
}  // namespace app
