// The shipped headset page with its own model: the lighting panel filled from the profile, and
// the page's audio controls in the virtual 7.1 area, working on the simulated headset's audio or
// disabled with the reason when the audio side does not start. Each state is also written as a
// picture at 96 and 144 DPI in English and Chinese into build/screenshots/headset/.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "device/headset/quendal_de6533_device.h"
#include "os/audio/memory_headset_audio.h"
#include "os/testing/temp_user_folders.h"
#include "toolkit/controls/combo_ui.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/controls/slider_ui.h"
#include "toolkit/testing/shipped_skin_session.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/panels/lighting/light_control_ui.h"
#include "ui/panels/profile/device_profile_ui.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using toolkit::CControlUI;

constexpr int kPageWidth = 964;
constexpr int kPageHeight = 438;

class HeadsetPageTest : public ::testing::Test {
  protected:
    void SetUp() override { session_.Begin(); }
    void TearDown() override {
        if (model_ != nullptr) model_->StopThreads();
        session_.End(driver_, window_);
        model_ = nullptr;
    }

    // The page in a window of the main window's page area, connected as the device bar does it
    // (without a device on the command channel: the lighting comes from the profile).
    bool Open(int dpi, const std::string& language, bool audioStarts) {
        const std::string skin =
            "<Window size=\"" + std::to_string(kPageWidth + 36) + "," +
            std::to_string(kPageHeight + 28) +
            "\"><VerticalLayout name=\"root\" bkcolor=\"#FF15171B\" inset=\"18,14,18,14\">"
            "<Include source=\"XML\\DeviceXml\\de6533device.xml\"/></VerticalLayout></Window>";
        window_ = std::make_unique<toolkit::DriverWindow>(skin);
        window_->SetControlCreator([this](const std::string& name) -> CControlUI* {
            if (name == "SelectPanel") return new ui::CSelectPanelUI;
            if (name == "DeviceKeyButton") return new ui::CDeviceKeyButtonUI;
            if (name == "LightControl") return new ui::CLightControlUI;
            if (name == "DeviceProfile") return new ui::CDeviceProfileUI;
            if (name != "QuendalDE6533Device") return nullptr;
            model_ = new device::CQuendalDE6533Device;
            return model_;
        });
        if (!toolkit::CResourceManager::GetInstance().LoadLanguage(language)) return false;
        if (window_->Create(0, "page", toolkit::UI_WNDSTYLE_DIALOG | toolkit::WS_VISIBLE, 0, 0, 0,
                            kPageWidth + 36, kPageHeight + 28) == 0 ||
            model_ == nullptr)
            return false;
        if (dpi != 96) window_->GetPaintManager().SetDPI(dpi);
        driver_ = std::make_unique<toolkit::UiTestDriver>(*window_, window_->GetPaintManager());
        model_->SetPageName("XML\\DeviceXml\\de6533device.xml");
        model_->SetLedCount(13);
        model_->SetDataFolderName("HD");
        model_->SetLightControlName("tilmo_light");
        model_->SetLightVariant(3);
        model_->BindPageControls();
        model_->SetAudio(std::make_unique<os::audio::MemoryHeadsetAudio>(
            os::audio::MemoryHeadsetAudio::Options{.initFails = !audioStarts}));
        model_->OnConnected();
        ShowTab("Virtual7.1_Op_tab", 8);
        return true;
    }

    void ShowTab(const char* tab, int number) {
        driver_->Click(tab);
        model_->SetFunctionTab(number);
        driver_->Render();
    }

    CControlUI* Find(const std::string& name) const { return driver_->Find(name); }

    void Shoot(const std::string& stem, int dpi, const std::string& language) {
        const fs::path out = fs::path(BRASVIK_BINARY_DIR) / "screenshots" / "headset";
        fs::create_directories(out);
        const fs::path file =
            out / (stem + "_" + language.substr(4, 2) + "_" + std::to_string(dpi) + ".png");
        ASSERT_TRUE(driver_->SavePng(file.string())) << file;
    }

    os::testing::TempUserFolders folders_{"brasvik-headset-page"};
    toolkit::testing::ShippedSkinSession session_;
    std::unique_ptr<toolkit::DriverWindow> window_;
    std::unique_ptr<toolkit::UiTestDriver> driver_;
    device::CQuendalDE6533Device* model_ = nullptr;
};

TEST_F(HeadsetPageTest, TheLightingPanelIsFilledFromTheProfile) {
    ASSERT_TRUE(Open(96, "lan_en.xml", true));
    ShowTab("deng_Op_tab", 1);
    auto* combo = dynamic_cast<toolkit::CComboUI*>(Find("light_combo_modeSelect"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 9) << "the headset's light modes";
    EXPECT_EQ(combo->GetCurSel(), model_->GetLightingRecord()[profile::LightingRecord::kMode]);
    auto* brightness = dynamic_cast<toolkit::CSliderUI*>(Find("deng_light_slider"));
    ASSERT_NE(brightness, nullptr);
    EXPECT_EQ(brightness->GetValue(),
              model_->GetLightingRecord()[profile::LightingRecord::kBrightness]);
    EXPECT_NE(model_->ProfilePanel(), nullptr);
    EXPECT_TRUE(model_->BuildPage());
}

TEST_F(HeadsetPageTest, AudioControlsFollowTheHeadsetsAudio) {
    for (int dpi : {96, 144})
        for (const char* language : {"lan_en.xml", "lan_cn.xml"}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(dpi));
            TearDown();
            SetUp();
            ASSERT_TRUE(Open(dpi, language, true));
            auto* slider = dynamic_cast<toolkit::CSliderUI*>(Find("hs_volume_slider"));
            ASSERT_NE(slider, nullptr);
            EXPECT_TRUE(slider->IsEnabled());
            EXPECT_FALSE(Find("hs_audio_status")->IsVisible());
            ASSERT_EQ(model_->SetSpeakerVolume(75, true), os::audio::AudioStatus::kOk);
            ASSERT_EQ(model_->SetVirtualSurround(true), os::audio::AudioStatus::kOk);
            driver_->Render();
            EXPECT_EQ(slider->GetValue(), 75);
            EXPECT_EQ(Find("hs_volume_value")->GetText(), "-10.00 dB");
            EXPECT_EQ(Find("hs_volume_range")->GetText(), "-40.00 dB ~ 0.00 dB");
            EXPECT_TRUE(
                dynamic_cast<toolkit::COptionUI*>(Find("hs_surround_option"))->IsSelected());
            Shoot("audio", dpi, language);
        }
}

TEST_F(HeadsetPageTest, AudioThatDoesNotStartDisablesTheControlsAndSaysWhy) {
    for (int dpi : {96, 144})
        for (const char* language : {"lan_en.xml", "lan_cn.xml"}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(dpi));
            TearDown();
            SetUp();
            ASSERT_TRUE(Open(dpi, language, false));
            for (const char* name : {"hs_volume_slider", "hs_mute_option", "hs_surround_option"})
                EXPECT_FALSE(Find(name)->IsEnabled()) << name;
            CControlUI* status = Find("hs_audio_status");
            ASSERT_TRUE(status->IsVisible());
            EXPECT_EQ(status->GetText(), "ConfLibInit called failed!");
            CControlUI* detail = Find("hs_audio_status_detail");
            ASSERT_TRUE(detail->IsVisible());
            const toolkit::UiRect& area = Find("device_virtual71_area")->GetPos();
            EXPECT_LE(detail->GetPos().bottom, area.bottom) << "the reason is shown whole";
            Shoot("no_audio", dpi, language);
            // The lighting tab works as ever.
            ShowTab("deng_Op_tab", 1);
            EXPECT_TRUE(Find("light_combo_modeSelect")->IsEnabled());
        }
}

}  // namespace
}  // namespace app
