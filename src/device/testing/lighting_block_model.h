#pragma once

// Test support: a mouse pad or headset model whose command channel is open on its simulated
// device, with a profile made from the shipped template.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "device/headset/quendal_de6533_device.h"
#include "device/mouse_pad/quendal_mouse_pad_device.h"
#include "os/audio/memory_headset_audio.h"
#include "os/hid/virtual_bus.h"
#include "os/testing/temp_user_folders.h"
#include "os/testing/virtual_device_test.h"
#include "sim/firmware.h"
#include "sim/simulated_device.h"

namespace device::testing {

namespace fs = std::filesystem;
using R = profile::LightingRecord;

// Opens the channel on the simulated device's collection that takes 64-byte command frames, as
// on its cable.
inline bool OpenCommandInterface(DeviceChannel& channel, sim::SimulatedDevice& device) {
    for (uint32_t id : device.interfaceIds())
        for (const std::string& path : os::hid::VirtualBus::Instance().Paths(id)) {
            hid::HidDevice& h = channel.directHandle();
            if (!h.Open(path, true, true, true, false)) continue;
            if (h.OutputReportLength() == 64) {
                channel.SetOpen(true);
                channel.SetConnectionType(1);
                return true;
            }
            h.Close();
        }
    return false;
}

inline constexpr const char* kProfileId = "profile-under-test";

struct KindCase {
    sim::Kind sim;
    const char* folder;  // data folder and default template name
    int variant;
    int leds;
};

// Test names and messages show the device's data folder ("MousePad", "HD").
inline void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.folder;
}

class PowerSeen : public IPowerIndicator {
  public:
    void ShowPowerBlock(const PowerStatusBlock& block) override { last = block; }
    void ShowWirelessSign(bool) override {}
    std::optional<PowerStatusBlock> last;
};

// A pad or headset model whose command channel is open on its simulated device, with a profile
// made from the shipped template.
class LightingBlockModel : public os::testing::VirtualDeviceTest,
                           public ::testing::WithParamInterface<KindCase> {
  protected:
    void SetUp() override {
        VirtualDeviceTest::SetUp();
        firmware_ = std::make_shared<sim::Firmware>(GetParam().sim);
        device_ = std::make_unique<sim::SimulatedDevice>(firmware_);
        ASSERT_TRUE(device_->Plug());
        if (GetParam().sim == sim::Kind::kPad) {
            model_ = std::make_unique<CQuendalMousePadDevice>();
        } else {
            auto headset = std::make_unique<CQuendalDE6533Device>();
            headset->SetAudio(MakeAudio());
            model_ = std::move(headset);
        }
        model_->SetDataFolderName(GetParam().folder);
        model_->SetLightControlName("tilmo_light");
        model_->SetLightVariant(GetParam().variant);
        model_->SetLedCount(GetParam().leds);
        model_->SetPowerIndicator(&power_);
        // The profile the profile panel would have chosen, made from the shipped template.
        fs::copy_file(
            std::string(BRASVIK_BINARY_DIR) + "/DefaultData/" + GetParam().folder + ".Json",
            model_->UserDataFolder() + kProfileId + ".Json");
        model_->SetProfileFileName(kProfileId);
        ASSERT_TRUE(OpenCommandCollection());
    }
    void TearDown() override {
        model_.reset();
        device_.reset();
        VirtualDeviceTest::TearDown();
    }

    // The headset's audio side: the simulated headset's by default.
    virtual std::unique_ptr<os::audio::HeadsetAudioBase> MakeAudio() {
        return std::make_unique<os::audio::MemoryHeadsetAudio>();
    }

    bool OpenCommandCollection() {
        return OpenCommandInterface(model_->commandChannel(), *device_);
    }

    // The record the profile file holds now, read afresh.
    R StoredRecord() {
        profile::CBasicProfiledata fresh;
        fresh.LoadSection(model_->UserDataFolder() + kProfileId + ".Json");
        return fresh.ReadLightInfo();
    }
    std::vector<uint8_t> Settings() { return firmware_->ReadArea(sim::Area::kSettings); }

    os::testing::TempUserFolders folders_{"brasvik-lighting-block"};
    PowerSeen power_;
    std::shared_ptr<sim::Firmware> firmware_;
    std::unique_ptr<sim::SimulatedDevice> device_;
    std::unique_ptr<CLightingBlockDevice> model_;
};

}  // namespace device::testing
