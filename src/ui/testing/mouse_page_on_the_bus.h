#pragma once

// Test and benchmark support: the shipped mouse page with its panels, run by the real mouse model
// against a simulated mouse on the virtual HID bus (on its cable, or behind the receiver), in a
// window of the main window's page size, with private user folders, the shipped skin and virtual
// timers. The selected profile starts as the shipped mouse template.

#include <filesystem>
#include <memory>
#include <string>

#include "device/mouse/quendal_mouse_device.h"
#include "device/testing/command_path.h"
#include "os/folders.h"
#include "os/hid/hid_platform.h"
#include "os/message_loop.h"
#include "os/testing/temp_user_folders.h"
#include "sim/firmware.h"
#include "sim/receiver_firmware.h"
#include "sim/simulated_device.h"
#include "toolkit/backend/headless_backend.h"
#include "toolkit/driver_window.h"
#include "toolkit/paint_manager_ui.h"
#include "toolkit/resource_manager.h"
#include "toolkit/test_driver.h"
#include "toolkit/timer_service.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/panels/lighting/light_control_ui.h"
#include "ui/panels/profile/device_profile_ui.h"
#include "ui/testing/page_controls.h"

namespace ui::testing {

class MousePageOnTheBus {
  public:
    struct Options {
        bool receiver = false;
        int dpi = 96;
        const char* language = "lan_en.xml";
    };

    ~MousePageOnTheBus() { Close(); }

    // Empty on success, else what went wrong.
    std::string Open(const Options& options) {
        namespace fs = std::filesystem;
        const fs::path build(BRASVIK_BINARY_DIR);
        loop_ = std::make_unique<os::MessageLoop>();
        toolkit::TimerService::SetVirtual(true);
        toolkit::CPaintManagerUI::SetResourcePath((build / "skin").string() + "/");
        toolkit::CPaintManagerUI::RemoveAllImages();
        toolkit::CResourceManager& resources = toolkit::CResourceManager::GetInstance();
        resources.Release();
        if (!resources.LoadResource("res.xml")) return "no res.xml in the built skin";
        if (!resources.LoadLanguage(options.language)) return "no " + std::string(options.language);
        toolkit::HeadlessBackend::SetScreenSize(1920, 1080);
        os::hid::SelectBackends(os::hid::kBackendVirtual);

        folder = os::UserDataFolder(true) + "mouse/";
        fs::create_directories(folder);
        std::error_code ec;
        fs::copy_file(build / "DefaultData" / "mouse.Json", folder + "p.Json",
                      fs::copy_options::overwrite_existing, ec);
        if (ec) return "the mouse template cannot be copied: " + ec.message();

        if (options.receiver) {
            auto rx = std::make_shared<sim::ReceiverFirmware>();
            rx->Pair(sim::ReceiverFirmware::Partner::kMouse, mouse);
            rx->SetLinked(sim::ReceiverFirmware::Partner::kMouse, true);
            plug_ = std::make_unique<sim::SimulatedDevice>(rx);
        } else {
            plug_ = std::make_unique<sim::SimulatedDevice>(mouse);
        }
        if (!plug_->Plug()) return "the simulated mouse cannot be plugged";

        const std::string skin =
            "<Window size=\"1000,466\"><VerticalLayout name=\"root\" bkcolor=\"#FF15171B\" "
            "inset=\"18,14,18,14\"><Include source=\"XML\\DeviceXml\\mousedevice.xml\"/>"
            "</VerticalLayout></Window>";
        window = std::make_unique<toolkit::DriverWindow>(skin);
        window->SetControlCreator([this](const std::string& name) -> toolkit::CControlUI* {
            if (toolkit::CControlUI* control = ui::testing::CreatePageControl(name)) return control;
            if (name == "QuendalMouseDevice") return model = new device::CQuendalMouseDevice;
            return nullptr;
        });
        if (window->Create(0, "page", toolkit::UI_WNDSTYLE_DIALOG | toolkit::WS_VISIBLE, 0, 0, 0,
                           1000, 466) == 0 ||
            model == nullptr)
            return "the page was not built: " + window->GetBuildError();
        if (options.dpi != 96) window->GetPaintManager().SetDPI(options.dpi);
        driver = std::make_unique<toolkit::UiTestDriver>(*window, window->GetPaintManager());

        // As the device bar sets a page up.
        model->SetPageName("XML\\DeviceXml\\mousedevice.xml");
        model->SetKeyCount(11);
        model->SetLedCount(15);
        model->SetDataFolderName("mouse");
        model->SetProfileFileName("p");
        model->SetLightVariant(1);
        model->BindPageControls();
        device::DeviceChannel& channel = model->commandChannel();
        const std::string path = device::testing::CommandPath(options.receiver ? 0x22AA : 0x22A9);
        hid::HidDevice& handle =
            options.receiver ? channel.receiverHandle() : channel.directHandle();
        if (path.empty() || !handle.Open(path, true, true, true, false))
            return "the simulated mouse's command interface cannot be opened";
        channel.SetOpen(true);
        channel.SetConnectionType(options.receiver ? device::DeviceChannel::kConnectionReceiver
                                                   : 1);
        channel.SetReceiverTarget(2);
        model->OnConnected();
        model->StopPreviewThread();  // the pictures and timings do not wait for the preview
        driver->Render();
        return {};
    }

    void Close() {
        driver.reset();
        if (window && window->GetHWND() != 0) window->DestroyWindow();
        window.reset();
        model = nullptr;
        if (plug_) plug_->Unplug();
        plug_.reset();
        toolkit::CPaintManagerUI::RemoveAllImages();
        toolkit::CResourceManager::GetInstance().Release();
        toolkit::TimerService::SetVirtual(false);
        loop_.reset();
    }

    CLightControlUI* LightingPanel() const {
        return model ? dynamic_cast<CLightControlUI*>(model->LightingView()) : nullptr;
    }
    std::vector<uint8_t> Settings() const { return mouse->ReadArea(sim::Area::kSettings); }

    os::testing::TempUserFolders home;
    std::string folder;
    std::shared_ptr<sim::Firmware> mouse = std::make_shared<sim::Firmware>(sim::Kind::kMouse);
    std::unique_ptr<toolkit::DriverWindow> window;
    std::unique_ptr<toolkit::UiTestDriver> driver;
    device::CQuendalMouseDevice* model = nullptr;

  private:
    std::unique_ptr<os::MessageLoop> loop_;
    std::unique_ptr<sim::SimulatedDevice> plug_;
};

}  // namespace ui::testing
