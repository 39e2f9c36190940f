// The mouse model against the simulated mouse, on its cable and behind the receiver: what it
// reads at connection, where each of its writes lands in the mouse's memory, the buttons with
// their macro slots, the macro and shoot images, the mouse's own DPI button, and a write that
// does not arrive.
#include "device/mouse/quendal_mouse_device.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device/memory_image.h"
#include "device/mouse/mouse_settings_block.h"
#include "device/testing/simulated_channel.h"
#include "os/folders.h"
#include "os/testing/temp_user_folders.h"
#include "profile/json_file.h"
#include "profile/macro_store.h"

namespace device {
namespace {

namespace fs = std::filesystem;
using profile::LightingRecord;

const std::string kDefaults = std::string(BRASVIK_BINARY_DIR) + "/DefaultData/";
constexpr uint8_t kMacroMode = keys::assignment_type::kMacroMode;

// The mouse's settings memory at profile 0's block.
constexpr size_t kStage0 = mouse::block::kFirstStage;

class MouseModelOnTheBus : public testing::SimulatedChannel,
                           public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        SimulatedChannel::SetUp();
        if (GetParam()) {
            rx_ = std::make_shared<sim::ReceiverFirmware>();
            rx_->Pair(sim::ReceiverFirmware::Partner::kMouse, mouse_);
            ASSERT_TRUE(rx_->SetLinked(sim::ReceiverFirmware::Partner::kMouse, true));
            plug_ = std::make_unique<sim::SimulatedDevice>(rx_);
        } else {
            plug_ = std::make_unique<sim::SimulatedDevice>(mouse_);
        }
        ASSERT_TRUE(plug_->Plug());
        folder_ = os::UserDataFolder(true) + "mouse/";
        fs::create_directories(folder_);
        // The selected profile starts as the shipped template.
        fs::copy_file(kDefaults + "mouse.Json", folder_ + "p.Json");
        model_ = std::make_unique<CQuendalMouseDevice>();
        model_->SetDataFolderName("mouse");
        model_->SetProfileFileName("p");
        model_->SetLightVariant(1);
        ASSERT_TRUE(Open(model_->commandChannel(),
                         GetParam() ? kReceiverProductId : kMouseProductId, GetParam()));
        model_->commandChannel().SetReceiverTarget(2);
    }
    void TearDown() override { model_.reset(); }

    std::vector<uint8_t> Settings() const { return mouse_->ReadArea(sim::Area::kSettings); }
    Json::Value Section() const {
        return profile::JsonFile().Read(folder_ + "p.Json")["Device"][0];
    }
    // A macro of count events in the model's macro store; its number.
    int AddMacro(int count) {
        profile::MacroStore store;
        store.SetFolder(folder_);
        store.SetEventLimit(profile::MacroStore::kDeviceImageEventLimit);
        const profile::MacroStore::Result r = store.AddMacro();
        // The store saves at most 250 events; a longer macro comes from elsewhere (an older
        // program, an edited file) and is written as such.
        Json::Value doc(Json::objectValue);
        Json::Value& list = doc["Events"];
        for (int i = 0; i < count; ++i) {
            Json::Value e(Json::objectValue);
            e["Action"] = "down";
            e["Button"] = 4;
            e["Type"] = 10;
            e["Delay"] = "20";
            list.append(e);
        }
        EXPECT_TRUE(profile::JsonFile().Write(doc, store.MacroFilePath(r.index)));
        return r.index;
    }
    void AssignMacro(int button, int macro) {
        std::vector<profile::KeyAssignmentPair> keys = model_->profileDocument().ReadKeyList();
        keys[static_cast<size_t>(button)].current.code = {kMacroMode, static_cast<uint8_t>(macro),
                                                          0};
        model_->profileDocument().WriteKeyList(keys);
    }

    os::testing::TempUserFolders home_;
    std::string folder_;
    std::shared_ptr<sim::Firmware> mouse_ = std::make_shared<sim::Firmware>(sim::Kind::kMouse);
    std::shared_ptr<sim::ReceiverFirmware> rx_;
    std::unique_ptr<sim::SimulatedDevice> plug_;
    std::unique_ptr<CQuendalMouseDevice> model_;
};

TEST_P(MouseModelOnTheBus, TheConnectionReadsTheMouseIntoTheProfileAndKeepsItsStages) {
    model_->OnConnected();
    // The buttons sit where the factory table holds them.
    for (int b = 0; b < mouse::kButtonCount; ++b) EXPECT_EQ(model_->buttonMap()[b], b) << b;
    // The mouse's values reached the profile file: the simulated mouse reports report-rate
    // stage 3, sleep 10 / 30 minutes, debounce 4 and DPI stage 1, lighting mode 1.
    const Json::Value section = Section();
    EXPECT_EQ(section["ReportStages"]["StageActive"], 3);
    EXPECT_EQ(section["ReportStages"]["ble_sleep2"], 30);
    EXPECT_EQ(section["ReportStages"]["device_sleep1"], 10);
    EXPECT_EQ(section["SystemStages"]["AntiShakeTime"], 4);
    EXPECT_EQ(section["DPIStages"]["StageActive"], 1);
    EXPECT_EQ(model_->GetLightingRecord()[LightingRecord::kMode], 1);
    EXPECT_EQ(model_->SleepMinutes(), 10);
    // The profile's DPI stages win: the mouse now holds the template's stage 0 (position 4).
    const std::vector<uint8_t> memory = Settings();
    EXPECT_EQ(memory[kStage0 + 2], 4);
    EXPECT_EQ(memory[kStage0 + 3], 4);
    EXPECT_FALSE(model_->SettingsPending());
}

TEST_P(MouseModelOnTheBus, EveryWriteLandsAtItsPlaceInTheSettingsBlock) {
    model_->OnConnected();
    // Stage 0's slider at 10: both bytes of X, "StageDPIX" 2570 in the profile file.
    model_->SetDpiStageValue(0, 10);
    std::vector<uint8_t> memory = Settings();
    EXPECT_EQ(memory[kStage0 + 2], 10);
    EXPECT_EQ(memory[kStage0 + 3], 10);
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"][0]["StageDPIX"], 2570);
    // A typed DPI: 1650 on this sensor (step 100 from 100) is position 15.
    model_->SetDpiStageText(2, "1650", false);
    EXPECT_EQ(Settings()[kStage0 + 2 * 9 + 2], 15);
    // Stage 6 on and active, stage 4 off.
    model_->SelectDpiStage(6, true);
    model_->SetDpiStageEnabled(4, false);
    memory = Settings();
    EXPECT_EQ(memory[mouse::block::kActiveStage], 6);
    EXPECT_EQ(memory[kStage0 + 6 * 9], 1);
    EXPECT_EQ(memory[kStage0 + 4 * 9], 0);
    // Report rate stage 1: 3 - 1.
    model_->SetPollingRateOption(1, true);
    EXPECT_EQ(Settings()[mouse::block::kReportRate], 2);
    // Lighting: mode 2 (code 2), brightness 3, speed 1 (sent as 4 - 1), a colour.
    LightingRecord r = model_->GetLightingRecord();
    r[LightingRecord::kMode] = 2;
    r[LightingRecord::kBrightness] = 3;
    r[LightingRecord::kSpeed] = 1;
    r[LightingRecord::kColourful] = 0;
    r[LightingRecord::kRed] = 0x12, r[LightingRecord::kGreen] = 0x34,
    r[LightingRecord::kBlue] = 0x56;
    model_->SetLightingRecord(r);
    ASSERT_EQ(model_->WriteDeviceSettings(0, 0, 1, 0, 0), kResultOk);
    memory = Settings();
    EXPECT_EQ((std::vector<uint8_t>(memory.begin() + 1, memory.begin() + 9)),
              (std::vector<uint8_t>{2, 3, 3, 0, 0, 0x12, 0x34, 0x56}));
    // Sleep, debounce and logo (the page's combos give these values).
    profile::MouseSystemSettings s = model_->profileDocument().ReadMouseSystem();
    s.bleSleep1 = 1, s.bleSleep2 = 5, s.deviceSleep1 = 2, s.deviceSleep2 = 60;
    s.antiShakeTime = 12, s.logoLedMode = 2;
    model_->profileDocument().WriteMouseSystem(s);
    ASSERT_EQ(model_->WriteDeviceSettings(0, 0, 1, 0, 0), kResultOk);
    memory = Settings();
    EXPECT_EQ((std::vector<uint8_t>(memory.begin() + 77, memory.begin() + 87)),
              (std::vector<uint8_t>{1, 5, 2, 60, 12, 0, 0, 0, 0, 2}));
    // The pointer values stay in the profile: nothing about them is sent.
    const size_t frames = mouse_->FrameCount();
    model_->SetPointerSpeed(14);
    model_->SetScrollSpeed(5);
    model_->SetDoubleClickSpeed(420);
    EXPECT_EQ(mouse_->FrameCount(), frames);
    const Json::Value system = Section()["SystemStages"];
    EXPECT_EQ(system["MouseSpeed"], 14);
    EXPECT_EQ(system["WheelScorlllinse"], 5);
    EXPECT_EQ(system["DoubleClickTime"], 420);
    EXPECT_EQ(system["ScorllPage"], 0);
}

TEST_P(MouseModelOnTheBus, TheLastEnabledStageStaysOn) {
    model_->OnConnected();
    for (int stage : {1, 2, 3, 4}) model_->SetDpiStageEnabled(stage, false);
    model_->SetDpiStageEnabled(0, false);
    const std::vector<uint8_t> memory = Settings();
    EXPECT_EQ(memory[kStage0], 1);
    EXPECT_EQ(memory[mouse::block::kActiveStage], 0);  // the active stage went to one left on
}

TEST_P(MouseModelOnTheBus, ButtonsNameTheirMacrosBySlotAndTheMacrosFollow) {
    model_->OnConnected();
    const int a = AddMacro(3);
    const int b = AddMacro(2);
    AddMacro(1);
    // Forward and back share macro b, the fire key names macro a, DPI cycle a macro 5 that
    // does not exist.
    AssignMacro(3, b);
    AssignMacro(4, b);
    AssignMacro(10, a);
    AssignMacro(7, 5);
    ASSERT_EQ(model_->WriteModelKeyAssignments(0), kResultOk);
    const std::vector<uint8_t> keys = mouse_->ReadArea(sim::Area::kKeys);
    EXPECT_EQ((std::vector<uint8_t>(keys.begin() + 9, keys.begin() + 15)),
              (std::vector<uint8_t>{kMacroMode, 0, 0, kMacroMode, 0, 0}));
    EXPECT_EQ((std::vector<uint8_t>(keys.begin() + 30, keys.begin() + 33)),
              (std::vector<uint8_t>{kMacroMode, 1, 0}));
    EXPECT_EQ((std::vector<uint8_t>(keys.begin() + 21, keys.begin() + 24)),
              (std::vector<uint8_t>{0x13, 0x03, 0x00}));  // its default entry

    // The macros go to their slots in the same order: b (2 events), then a (3 events).
    const std::vector<std::string> list = model_->GetMacroList();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(model_->WriteMacros(list), 0);
    const std::vector<uint8_t> memory = mouse_->ReadArea(sim::Area::kMacro);
    EXPECT_EQ(memory[0], 0xAA);
    EXPECT_EQ(memory[1], 0x55);
    EXPECT_EQ(memory[2] | memory[3] << 8, 16 + 6 * 2 + 4 * 5);
    EXPECT_EQ(memory[4], 2);
    const size_t first = memory[16] | memory[17] << 8;
    EXPECT_EQ(memory[first], 2);
    EXPECT_EQ(memory[first + 4 + 2], 0x80 | 10);  // a press of type 10
}

TEST_P(MouseModelOnTheBus, AMacroOverTheLimitOrTheCapacityIsNotWritten) {
    model_->OnConnected();
    const std::vector<uint8_t> before = mouse_->ReadArea(sim::Area::kMacro);
    profile::MacroStore store;
    store.SetFolder(folder_);
    const int big = AddMacro(251);
    EXPECT_EQ(model_->WriteMacros({store.LoadList()[static_cast<size_t>(big)].id}), 251);
    // Nine macros of 250 events do not fit 16 x 128 bytes.
    std::vector<std::string> many;
    for (int i = 0; i < 9; ++i) {
        const int macro = AddMacro(250);
        many.push_back(store.LoadList()[static_cast<size_t>(macro)].id);
    }
    EXPECT_EQ(model_->WriteMacros(many), 16 + 6 * 9 + 4 * 250 * 9);
    EXPECT_EQ(model_->WriteMacros({}), 0);
    EXPECT_EQ(mouse_->ReadArea(sim::Area::kMacro), before);
}

TEST_P(MouseModelOnTheBus, TheShootPresetsGoToTheShootMemory) {
    model_->OnConnected();
    for (int i = 0; i < kShootEntryCount; ++i)
        fs::copy_file(kDefaults + ShootFileName(i), folder_ + ShootFileName(i));
    ASSERT_EQ(model_->WriteShootMemory(), 1);
    const std::vector<uint8_t> memory = mouse_->ReadArea(sim::Area::kShoot);
    EXPECT_EQ(memory[0], 0xAA);
    EXPECT_EQ(memory[4], kShootEntryCount);
    // Each preset: 30 bullets of six events.
    const size_t first = memory[16] | memory[17] << 8;
    EXPECT_EQ(memory[first] | memory[first + 1] << 8, 180);
}

TEST_P(MouseModelOnTheBus, TheMouseChoosingItsStageMovesTheProfile) {
    model_->OnConnected();
    model_->HandleDeviceEvent(0x1123);  // profile 3, DPI stage 2
    EXPECT_EQ(model_->GetActiveProfileIndex(), 3);
    EXPECT_EQ(Section()["DPIStages"]["StageActive"], 2);
}

TEST_P(MouseModelOnTheBus, AWriteThatDoesNotArriveIsWrittenAtTheNextConnection) {
    model_->OnConnected();
    mouse_->AddFault({.kind = sim::FaultKind::kNoAnswer, .command = 0x06});
    // The answer never comes: the channel gives up after its time-out.
    model_->SetDpiStageValue(1, 40);
    EXPECT_TRUE(model_->SettingsPending());
    // The profile holds what the user set; the mouse does not.
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"][1]["StageDPIX"], 40 * 257);
    EXPECT_NE(Settings()[kStage0 + 9 + 2], 40);
    // The mouse changes its own lighting meanwhile; the next connection writes the profile
    // instead of reading the mouse over it.
    mouse_->ClearFaults();
    const std::vector<uint8_t> mode = {3};
    ASSERT_TRUE(mouse_->WriteArea(sim::Area::kSettings, mouse::block::kLightMode, mode));
    model_->OnConnected();
    EXPECT_EQ(Settings()[mouse::block::kLightMode], 1);
    EXPECT_FALSE(model_->SettingsPending());
    EXPECT_EQ(Settings()[kStage0 + 9 + 2], 40);
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"][1]["StageDPIX"], 40 * 257);
}

TEST_P(MouseModelOnTheBus, UnknownValuesFromTheMouseStayWithinTheTables) {
    // A light mode code the list does not hold, a report-rate byte and an active stage beyond
    // their options.
    const std::vector<uint8_t> odd = {200};
    ASSERT_TRUE(mouse_->WriteArea(sim::Area::kSettings, mouse::block::kLightMode, odd));
    const std::vector<uint8_t> rate = {0x80, 9};
    ASSERT_TRUE(mouse_->WriteArea(sim::Area::kSettings, mouse::block::kReportRate, rate));
    model_->OnConnected();
    EXPECT_EQ(model_->GetLightingRecord()[LightingRecord::kMode], 200);  // the raw code
    const Json::Value section = Section();
    EXPECT_EQ(section["ReportStages"]["StageActive"], 0);
    EXPECT_EQ(section["DPIStages"]["StageActive"], 0);
    // Written back, the unknown mode goes out as mode 0's code.
    ASSERT_EQ(model_->WriteDeviceSettings(0, 0, 1, 0, 0), kResultOk);
    EXPECT_EQ(Settings()[mouse::block::kLightMode], 0);
}

INSTANTIATE_TEST_SUITE_P(CableAndReceiver, MouseModelOnTheBus, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Receiver" : "Cable");
                         });

}  // namespace
}  // namespace device
