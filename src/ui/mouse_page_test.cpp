// The mouse page's own controls as the real mouse model shows and keeps them, on the shipped page
// against the simulated mouse: the DPI stages and their rules, the report rate, the combos by
// their items' values, the mouse's own DPI button; and pictures of the page's tabs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/mouse/mouse_settings_block.h"
#include "toolkit/controls/combo_ui.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/controls/slider_ui.h"
#include "ui/testing/mouse_page_on_the_bus.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using List = device::CQuendalUSBDevice::SettingList;

class MousePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string error = page_.Open({});
        ASSERT_TRUE(error.empty()) << error;
    }
    toolkit::CControlUI* Find(const std::string& name) const { return page_.driver->Find(name); }
    bool Selected(const std::string& name) const {
        auto* o = page_.driver->FindAs<toolkit::COptionUI>(name);
        return o != nullptr && o->IsSelected();
    }
    std::string Text(const std::string& name) const {
        toolkit::CControlUI* c = Find(name);
        return c ? c->GetText() : "<missing " + name + ">";
    }

    testing::MousePageOnTheBus page_;
};

TEST_F(MousePageTest, TheStagesShowTheProfileAndKeepTheirRules) {
    // The template's stage 0 is position 4: 500 DPI on this sensor (100 per step from 100).
    auto* slider = page_.driver->FindAs<toolkit::CSliderUI>("DPI_slider_0");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMaxValue(), 127);
    EXPECT_EQ(slider->GetValue(), 4);
    EXPECT_EQ(Text("DPI_edit_0"), "500");
    EXPECT_EQ(Text("tilmo_DPI_edit_0"), "500");
    EXPECT_TRUE(Selected("DPI_enable_check_4"));
    EXPECT_FALSE(Selected("DPI_enable_check_5"));
    EXPECT_FALSE(Find("DPI_layout_5")->IsEnabled());
    // The mouse reported stage 1 as active.
    EXPECT_TRUE(Selected("DPI_select_check_1"));
    EXPECT_FALSE(Selected("DPI_select_check_0"));
    EXPECT_EQ(Find("DPI_color_option_0")->GetBkColor(), 0xFFFF0000u);

    // Dragging shows the DPI of the slider's place; releasing stores it.
    slider->SetValue(10);
    page_.model->RefreshDpiStage(0);
    EXPECT_EQ(Text("DPI_edit_0"), "1100");
    page_.model->SetDpiStageValue(0, 10);
    EXPECT_EQ(page_.Settings()[device::mouse::block::kFirstStage + 2], 10);
    // A typed DPI below 100 counts as 100: position 0.
    page_.model->SetDpiStageText(0, "80", false);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(Text("DPI_edit_0"), "100");

    // Switched off down to one stage, that stage's check cannot be cleared.
    for (int stage : {0, 2, 3, 4}) page_.model->SetDpiStageEnabled(stage, false);
    EXPECT_TRUE(Selected("DPI_enable_check_1"));
    EXPECT_FALSE(Find("DPI_enable_check_1")->IsEnabled());
    EXPECT_FALSE(Find("DPI_layout_0")->IsEnabled());
    page_.model->SetDpiStageEnabled(3, true);
    EXPECT_TRUE(Find("DPI_enable_check_1")->IsEnabled());

    // The mouse's own DPI button chose stage 3 (event 0x11XY): the page follows.
    page_.model->HandleDeviceEvent(0x1130);
    EXPECT_TRUE(Selected("DPI_select_check_3"));
    EXPECT_FALSE(Selected("DPI_select_check_1"));
    EXPECT_NE(page_.driver->FindAs<toolkit::CSliderUI>("DPI_slider_3")
                  ->GetBkImage()
                  .find("SliderBar_BK1"),
              std::string::npos);
}

TEST_F(MousePageTest, OptionsAndCombosShowAndSendTheirValues) {
    // The simulated mouse reports stage 3 and sleep 10 / 30 minutes, debounce 4 ms.
    EXPECT_TRUE(Selected("polling_rate_option_3"));
    auto* combo = page_.driver->FindAs<toolkit::CComboUI>("ble_sleep2_combo");
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->GetItemAt(combo->GetCurSel())->GetUserData(), "30");
    EXPECT_EQ(
        page_.driver->FindAs<toolkit::CComboUI>("Anti_Shake_combo_timeSelect")
            ->GetItemAt(
                page_.driver->FindAs<toolkit::CComboUI>("Anti_Shake_combo_timeSelect")->GetCurSel())
            ->GetUserData(),
        "4");
    // An item's value goes to its byte.
    page_.model->SelectSetting(List::kBleSleep1, 0);
    page_.model->SelectSetting(List::kAntiShakeTime, 5);
    page_.model->SelectSetting(List::kLogoLedMode, 2);
    page_.model->SetPollingRateOption(4, true);
    const std::vector<uint8_t> memory = page_.Settings();
    EXPECT_EQ(memory[device::mouse::block::kBleSleep1], 1);
    EXPECT_EQ(memory[device::mouse::block::kAntiShake], 12);
    EXPECT_EQ(memory[device::mouse::block::kLogoLedMode], 2);
    EXPECT_EQ(memory[device::mouse::block::kReportRate], 0xFF);
    EXPECT_TRUE(Selected("polling_rate_option_4"));
    // An item that is not there changes nothing.
    page_.model->SelectSetting(List::kBleSleep1, 40);
    EXPECT_EQ(page_.Settings()[device::mouse::block::kBleSleep1], 1);
    // The pointer values show what the profile keeps.
    page_.model->SetPointerPrecision(false);
    page_.model->SetScrollsPage(true);
    EXPECT_FALSE(Selected("pointer_precision_check"));
    EXPECT_TRUE(Selected("scrolls_page_check"));
    page_.model->SetScrollSpeed(7);
    EXPECT_FALSE(Selected("scrolls_page_check"));
    EXPECT_EQ(page_.driver->FindAs<toolkit::CSliderUI>("scroll_speed_slider")->GetValue(), 7);
}

TEST(MousePagePictures, WritesTheTabsAtBothDpisInEnglishAndChinese) {
    const fs::path out = fs::path(BRASVIK_BINARY_DIR) / "screenshots" / "mouse";
    fs::create_directories(out);
    struct Tab {
        const char* name;
        int tab;
        int subPage;
    };
    const Tab tabs[] = {{"dpi", 4, 0},
                        {"dpi_values", 4, 1},
                        {"cursor", 5, 0},
                        {"system", 9, 0},
                        {"lighting", 1, 0}};
    for (int dpi : {96, 144}) {
        for (const char* language : {"lan_en.xml", "lan_cn.xml"}) {
            testing::MousePageOnTheBus page;
            const std::string error = page.Open({.dpi = dpi, .language = language});
            ASSERT_TRUE(error.empty()) << error;
            for (const Tab& t : tabs) {
                // As the tab's route does: the model's page, then the profile panel's tabs.
                page.model->SetFunctionTab(t.tab);
                page.model->ProfilePanel()->SelectFunctionTab(t.tab);
                page.model->SetMouseDeviceOption(t.subPage, true);
                page.driver->Render();
                const std::string lang = std::string(language).substr(4, 2);
                const fs::path file =
                    out / (std::string(t.name) + "_" + lang + "_" + std::to_string(dpi) + ".png");
                ASSERT_TRUE(page.driver->SavePng(file.string())) << file;
            }
            // Every stage row lies inside its area.
            const toolkit::UiRect area = page.driver->Find("device_system_area")->GetPos();
            page.model->SetFunctionTab(4);
            page.model->SetMouseDeviceOption(0, true);
            page.driver->Render();
            const toolkit::UiRect last = page.driver->Find("DPI_edit_6")->GetPos();
            EXPECT_LE(last.bottom, area.bottom) << language << " " << dpi;
            EXPECT_LE(last.right, area.right) << language << " " << dpi;
        }
    }
}

}  // namespace
}  // namespace ui
