// The mouse pad's and the headset's model against their simulated devices: a profile applied
// reaches the device's lighting block, a read of the device reaches the model and the profile,
// and the pad shows its power status with the paired phone.
#include "device/mouse_pad/lighting_block_device.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/testing/lighting_block_model.h"

namespace device {
namespace {

using testing::KindCase;
using testing::LightingBlockModel;
using R = profile::LightingRecord;
namespace fs = std::filesystem;
constexpr const char* kProfileId = testing::kProfileId;

TEST_P(LightingBlockModel, AChangeOfTheLightingIsSavedAndLandsAtSlotZero) {
    model_->OnConnected();
    const R fromProfile = StoredRecord();
    EXPECT_EQ(model_->GetLightingRecord(), fromProfile) << "the connection applies the profile";

    // What the lighting panel does for a change: record, profile, block, device.
    R record = model_->GetLightingRecord();
    record[R::kMode] = 7;
    record[R::kBrightness] = 3;
    record[R::kSpeed] = 1;
    record[R::kColourful] = 0;
    record[R::kRed] = 10, record[R::kGreen] = 20, record[R::kBlue] = 30;
    model_->SetLightingRecord(record);
    model_->SaveProfile();
    model_->LoadLightingFromProfile();
    ASSERT_EQ(model_->WriteDeviceSettings(0, 0, 1, 1920, 1080), 1);

    EXPECT_EQ(StoredRecord()[R::kMode], 7);
    EXPECT_EQ(StoredRecord()[R::kSpeed], 1);
    const std::vector<uint8_t> memory = Settings();
    EXPECT_EQ(memory[1], 7) << "mode 7's code";
    EXPECT_EQ(memory[2], 3) << "brightness";
    EXPECT_EQ(memory[3], 3) << "speed level 1 is stored as 4 - 1";
    EXPECT_EQ(memory[5], 0) << "single colour";
    EXPECT_EQ(memory[6], 10);
    EXPECT_EQ(memory[7], 20);
    EXPECT_EQ(memory[8], 30);

    model_->commandChannel().SetOpen(false);
    EXPECT_EQ(model_->WriteDeviceSettings(0, 0, 1, 0, 0), 0) << "a closed channel writes nothing";
}

TEST_P(LightingBlockModel, AReadOfTheDeviceReachesThePageAndTheProfileAndGoesBackWhole) {
    model_->OnConnected();
    // Active index 2: the block lives at 50.
    constexpr std::array<uint8_t, 26> kStored = {
        0x00,                    // 0: active index
        0x42,                    // 1: a mode code no light mode has
        0x02,                    // 2: brightness level 2
        0x00,                    // 3: 4 - speed: level 4
        0x5A,                    // 4: carried
        0x01,                    // 5: colourful
        0x11, 0x22, 0x33,        // 6..8: colour
        0xA0, 0xA1, 0xA2, 0xA3,  // 9..20: the device's own
        0xA4, 0xA5, 0xA6, 0xA7,  //
        0xA8, 0xA9, 0xAA, 0xAB,  //
        0xEE, 0xEE, 0xEE, 0xEE,  // 21..25: read, not kept
        0xEE,                    //
    };
    ASSERT_TRUE(firmware_->WriteArea(sim::Area::kSettings, 50, kStored));
    constexpr uint8_t kActive = 2;
    ASSERT_TRUE(firmware_->WriteArea(sim::Area::kSettings, 0, std::span(&kActive, 1)));

    model_->SyncFromDevice();
    const R record = model_->GetLightingRecord();
    EXPECT_EQ(record[R::kMode], 0x42) << "an unknown code stays as the raw index";
    EXPECT_EQ(record[R::kSpeed], 4);
    EXPECT_EQ(record[R::kRed], 0x11);
    EXPECT_EQ(model_->lightingBlock()[LightingBlock::kActive], 2);
    EXPECT_EQ(StoredRecord(), record) << "the read is saved in the profile";

    // Written back at slot 0: the raw index goes out as it came, and so do bytes 4 and 9..20.
    ASSERT_EQ(model_->WriteDeviceSettings(0, 0, 1, 0, 0), 1);
    const std::vector<uint8_t> memory = Settings();
    EXPECT_EQ(memory[0], 2) << "the active value";
    EXPECT_EQ(memory[1], 0x42);
    EXPECT_EQ(memory[3], 0) << "speed level 4";
    EXPECT_EQ(memory[4], 0x5A);
    EXPECT_TRUE(std::equal(kStored.begin() + 9, kStored.begin() + 21, memory.begin() + 9))
        << "bytes 9..20 are written back unchanged";

    // A read that fails keeps what the page shows.
    firmware_->AddFault({.kind = sim::FaultKind::kStatusFF, .command = 0x05, .after = 1});
    model_->SyncFromDevice();
    EXPECT_EQ(model_->GetLightingRecord(), record);
    EXPECT_EQ(model_->lightingBlock()[LightingBlock::kTailFirst], 0xA0);
}

TEST_P(LightingBlockModel, AProfileAppliedReplacesTheLightingAndItsPreviewSteps) {
    model_->OnConnected();
    profile::CBasicProfiledata other;
    const std::string path = model_->UserDataFolder() + "other.Json";
    fs::copy_file(model_->UserDataFolder() + kProfileId + ".Json", path);
    other.SetProfilePath(path);
    other.LoadSection(path);
    R record = other.ReadLightInfo();
    record[R::kMode] = 3;  // static
    record[R::kBrightness] = 4;
    record[R::kColourful] = 0;
    record[R::kRed] = 255, record[R::kGreen] = 0, record[R::kBlue] = 0;
    other.WriteLightInfo(record);
    ASSERT_TRUE(other.Save());

    model_->SetProfileFileName("other");
    model_->BindProfileFiles();
    ASSERT_EQ(model_->LoadProfile(), 1);
    EXPECT_EQ(model_->GetLightingRecord()[R::kMode], 3);
    model_->RunPreviewStep(0);
    const std::optional<LedColour> led = model_->GetLedColour(0);
    ASSERT_TRUE(led);
    EXPECT_EQ(led->red, 255);
    EXPECT_EQ(led->green, 0);
    EXPECT_EQ(led->brightness, 255);
}

INSTANTIATE_TEST_SUITE_P(PadAndHeadset, LightingBlockModel,
                         ::testing::Values(KindCase{sim::Kind::kPad, "MousePad", 2, 15},
                                           KindCase{sim::Kind::kHeadset, "HD", 3, 13}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.sim == sim::Kind::kPad ? "Pad"
                                                                                  : "Headset");
                         });

class PadModel : public LightingBlockModel {};

TEST_P(PadModel, TheConnectionShowsThePowerStatusWithThePairedPhone) {
    firmware_->SetPower(64, 1);
    firmware_->SetPowerByte(5, 2);  // a Samsung phone
    model_->OnConnected();
    ASSERT_TRUE(power_.last);
    EXPECT_EQ(power_.last->batteryPercent(), 64);
    EXPECT_EQ(power_.last->phoneType(), 2);
    EXPECT_EQ(power_.last->bytes[3], 0) << "on its cable";

    firmware_->SetPowerByte(5, 1);
    model_->SyncFromDevice();
    EXPECT_EQ(power_.last->phoneType(), 1) << "a re-read brings the phone paired meanwhile";
}

INSTANTIATE_TEST_SUITE_P(Pad, PadModel,
                         ::testing::Values(KindCase{sim::Kind::kPad, "MousePad", 2, 15}));

}  // namespace
}  // namespace device
