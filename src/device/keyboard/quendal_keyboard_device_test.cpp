// The keyboard model against the simulated keyboard, cabled and through the receiver: what it
// reads at connection, what its writes leave in the keyboard's memory, the live stream of the
// music modes, key presses in the reactive previews, and the page's system values.
#include "device/keyboard/quendal_keyboard_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/keyboard/keyboard_layout.h"
#include "device/testing/simulated_channel.h"
#include "keys/assignment_tables.h"
#include "os/diagnostics_log.h"
#include "os/message_loop.h"
#include "sim/firmware.h"
#include "sim/receiver_firmware.h"
#include "sim/simulated_device.h"
#include "toolkit/control_ui.h"

namespace device {
namespace {

using R = profile::LightingRecord;
using keyboard::kUnmapped;
using testing::CollectionPath;

constexpr int kA = 64;  // program key "A"

// The lighting panel as the model sees it: thirteen swatches and a chosen custom group.
class FakeLightingView : public toolkit::CControlUI, public ILightingView {
  public:
    static constexpr uint32_t kSwatches[13] = {0xFF0000, 0xFF8000, 0xFFFF00, 0x80FF00, 0x00FF00,
                                               0x00FF80, 0x00FFFF, 0x0080FF, 0x0000FF, 0x8000FF,
                                               0xFF00FF, 0xFF0080, 0xFFFFFF};
    void SetModeList(const std::vector<std::string>& names, const std::vector<int>&, int,
                     int) override {
        modes = static_cast<int>(names.size());
    }
    void ShowLighting(const profile::LightingRecord& r) override { shown = r; }
    void ShowModeLayout(int, int) override {}
    uint32_t GetColourOption(int n) const override { return n >= 0 && n < 13 ? kSwatches[n] : 0; }
    int FindColourOption(uint8_t, uint8_t, uint8_t) const override { return 0; }
    int GetPaintColourIndex() const override { return paintIndex; }
    int GetCustomGroup() const override { return group; }
    void OfferSynchronisation(bool) override {}
    void ShowAudioLighting(const profile::AudioLightingRecord& r) override { audio = r; }
    profile::AudioLightingRecord ReadAudioLighting() const override { return audio; }

    int modes = 0;
    int paintIndex = 0;
    int group = 0;
    profile::LightingRecord shown;
    profile::AudioLightingRecord audio;
};

class KeyboardModel : public testing::SimulatedChannel, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        SimulatedChannel::SetUp();
        kb_ = std::make_shared<sim::Firmware>(sim::Kind::kKeyboard);
    }
    void TearDown() override {
        model_.reset();
        plug_.reset();
        SimulatedChannel::TearDown();
    }
    bool Receiver() const { return GetParam(); }
    uint16_t ProductId() const { return Receiver() ? 0x22AA : 0x22AB; }

    // Plugs the keyboard (behind the linked receiver for the receiver case) and opens the
    // model's command channel on it, as the device bar does.
    void Connect() {
        if (Receiver()) {
            rx_ = std::make_shared<sim::ReceiverFirmware>();
            rx_->Pair(sim::ReceiverFirmware::Partner::kKeyboard, kb_);
            ASSERT_TRUE(rx_->SetLinked(sim::ReceiverFirmware::Partner::kKeyboard, true));
            plug_ = std::make_unique<sim::SimulatedDevice>(rx_);
        } else {
            plug_ = std::make_unique<sim::SimulatedDevice>(kb_);
        }
        ASSERT_TRUE(plug_->Plug());
        model_ = std::make_unique<CQuendalKeyboardDevice>();
        model_->SetDataFolderName("keyboard");
        model_->SetKeyCount(keyboard::kProgramKeyCount);
        model_->SetLedCount(keyboard::kProgramKeyCount);
        view_ = new FakeLightingView;
        model_->Add(view_);
        model_->SetLightingSwitch(1);
        ASSERT_TRUE(Open(model_->commandChannel(), ProductId(), Receiver()));
    }
    void ConnectAndRead() {
        Connect();
        model_->OnConnected();
        // The preview thread would step the LEDs under the tests' feet.
        model_->StopPreviewThread();
    }
    void SetRecord(std::initializer_list<std::pair<R::Byte, uint8_t>> fields) {
        R r = model_->GetLightingRecord();
        for (auto [at, v] : fields) r[at] = v;
        model_->SetLightingRecord(r);
    }
    std::vector<uint8_t> Memory(sim::Area area) const { return kb_->ReadArea(area); }

    static int LogLinesWith(const std::string& text) {
        std::ifstream in(os::LogFilePath());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    bool PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) loop_.RunOnce(10);
        return done();
    }

    os::MessageLoop loop_;
    std::shared_ptr<sim::Firmware> kb_;
    std::shared_ptr<sim::ReceiverFirmware> rx_;
    std::unique_ptr<sim::SimulatedDevice> plug_;
    std::unique_ptr<CQuendalKeyboardDevice> model_;
    FakeLightingView* view_ = nullptr;  // owned by the model
};

TEST_P(KeyboardModel, ConnectionReadsTheMapsAndTheSettingsBlock) {
    // The keyboard's block: mode 4 (breathing), brightness 3, speed level 1 (4 - 3), red, the
    // Windows-key lock and 6-key rollover on, light page 2.
    std::vector<uint8_t> block(26, 0);
    block[1] = 4;
    block[2] = 3;
    block[3] = 3;
    block[6] = 200;
    block[10] = 0x12;  // kept
    block[20] = 1;
    block[21] = 1;
    block[25] = 2;
    ASSERT_TRUE(kb_->WriteArea(sim::Area::kSettings, 0, block));
    ConnectAndRead();

    const std::vector<uint8_t> leds = Memory(sim::Area::kLedIndex);
    const keyboard::KeyboardKeyMaps& maps = model_->keyMaps();
    for (size_t k = 0; k < leds.size(); ++k) {
        const int key = maps.ProgramKeyAt(static_cast<int>(k));
        ASSERT_GE(key, 0) << k;
        EXPECT_EQ(maps.Led(key), leds[k] < keyboard::kLedCount ? leds[k] : kUnmapped) << k;
    }
    const R r = model_->GetLightingRecord();
    EXPECT_EQ(r[R::kMode], 4);
    EXPECT_EQ(r[R::kBrightness], 3);
    EXPECT_EQ(r[R::kSpeed], 1);
    EXPECT_EQ(r[R::kRed], 200);
    EXPECT_EQ(r[R::kLightPage], 2);
    EXPECT_EQ(model_->systemSettings().winFlag, 1);
    EXPECT_EQ(model_->systemSettings().key6Flag, 1);
    EXPECT_EQ(model_->systemSettings().wFlag, 0);
    // The panel shows what was read, and the profile keeps it.
    EXPECT_EQ(view_->shown, r);
    EXPECT_GT(view_->modes, 29);
    EXPECT_EQ(model_->profileDocument().ReadLightInfo()[R::kMode], 4);
}

TEST_P(KeyboardModel, SettingsWritesLandInTheBlockAndTheStreamedModesGoAs0xFE) {
    ConnectAndRead();
    SetRecord({{R::kMode, 29}, {R::kBrightness, 2}, {R::kSpeed, 4}, {R::kExtraMode, 3}});
    model_->SetKeyboardFlag(CQuendalUSBDevice::KeyboardFlag::kWinLock, true);
    std::vector<uint8_t> memory = Memory(sim::Area::kSettings);
    ASSERT_GE(memory.size(), 26u);
    EXPECT_EQ(memory[1], keyboard::kStreamedModeCode);
    EXPECT_EQ(memory[2], 2);
    EXPECT_EQ(memory[3], 0);  // 4 minus the speed level
    EXPECT_EQ(memory[18], 3);
    EXPECT_EQ(memory[21], 1);  // Windows-key lock
    EXPECT_EQ(memory[19], 0);

    // Read back, 0xFE keeps the page's mode.
    model_->SyncFromDevice();
    EXPECT_EQ(model_->GetLightingRecord()[R::kMode], 29);
    EXPECT_EQ(model_->systemSettings().winFlag, 1);

    // The repeat values stay on this side: the keyboard's block does not change.
    model_->SetRepeatRate(12);
    model_->SetRepeatDelayOption(2, true);
    EXPECT_EQ(Memory(sim::Area::kSettings), memory);
    EXPECT_EQ(model_->profileDocument().ReadKeyboardSystem().repeat, 12);
    EXPECT_EQ(model_->profileDocument().ReadKeyboardSystem().repeatDelay, 2);
}

TEST_P(KeyboardModel, KeyAssignmentsAndMacrosLandInTheKeyTableAndMacroMemory) {
    ConnectAndRead();
    const uint8_t device = model_->keyMaps().DevicePosition(kA);
    ASSERT_NE(device, kUnmapped);

    // "A" becomes "B"; Esc plays the second macro of the list, which takes device slot 0.
    profile::MacroStore store;
    store.SetFolder(model_->UserDataFolder());
    ASSERT_TRUE(store.AddMacro("one").ok());
    ASSERT_TRUE(store.AddMacro("two").ok());
    const std::vector<profile::MacroEvent> events = {{.down = true, .button = 4, .type = 10},
                                                     {.down = false, .button = 4, .type = 10}};
    ASSERT_TRUE(store.SaveEvents(1, events).written);
    model_->ValidateMacroKeys();  // reads the list again
    model_->SetKeyAssignment(kA, {0x20, 0x00, 0x05});
    model_->SetKeyAssignment(0, {keys::assignment_type::kMacroMode, 1, 0});
    ASSERT_EQ(model_->WriteModelKeyAssignments(0), 1);
    const std::vector<uint8_t> table = Memory(sim::Area::kKeys);
    EXPECT_EQ(table[device * 3], 0x20);
    EXPECT_EQ(table[device * 3 + 2], 0x05);
    const uint8_t esc = model_->keyMaps().DevicePosition(0);
    EXPECT_EQ(table[esc * 3], keys::assignment_type::kMacroMode);
    EXPECT_EQ(table[esc * 3 + 1], 0);  // slot 0

    const std::vector<std::string> slots = model_->GetMacroList();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0], store.List()[1].id);
    EXPECT_EQ(model_->WriteMacros(slots), 0);
    const std::vector<uint8_t> macro = Memory(sim::Area::kMacro);
    ASSERT_GE(macro.size(), 16u + 2u + 4u + 8u);
    EXPECT_EQ(macro[0], 0xAA);  // signature 0x55AA
    EXPECT_EQ(macro[1], 0x55);
    EXPECT_EQ(macro[4], 1);   // one entry
    EXPECT_EQ(macro[18], 2);  // of two events

    // A macro deleted behind the key list gives Esc its default back.
    model_->SetKeyAssignment(0, {keys::assignment_type::kMacroMode, 7, 0});
    model_->ValidateMacroKeys();
    EXPECT_EQ(model_->KeyList()[0].current.code, keys::ProgramKeyTable[0]);
    EXPECT_EQ(Memory(sim::Area::kKeys)[esc * 3 + 2], keys::ProgramKeyTable[0].second);
}

TEST_P(KeyboardModel, MacrosOverTheKeyboardsMemoryAreRefusedAndNothingIsWritten) {
    kb_->SetMacroCapacity(1);  // 128 bytes: 16 + 6 + 4 x 26 fit, 30 events do not
    ConnectAndRead();
    profile::MacroStore store;
    store.SetFolder(model_->UserDataFolder());
    ASSERT_TRUE(store.AddMacro("long").ok());
    std::vector<profile::MacroEvent> events(30, {.down = true, .button = 4, .type = 10});
    ASSERT_TRUE(store.SaveEvents(0, events).written);
    model_->ValidateMacroKeys();
    model_->SetKeyAssignment(0, {keys::assignment_type::kMacroMode, 0, 0});
    const std::vector<uint8_t> before = Memory(sim::Area::kMacro);
    // Refused with the image size, 142 bytes; the panels show the events to remove.
    EXPECT_EQ(model_->WriteMacros(model_->GetMacroList()), 142);
    EXPECT_EQ(Memory(sim::Area::kMacro), before);
}

TEST_P(KeyboardModel, PaintedKeysAndFillsLandInTheCustomMapPage) {
    ConnectAndRead();
    SetRecord({{R::kMode, CQuendalKeyboardDevice::kCustomMapMode},
               {R::kLightPage, 1},
               {R::kRed, 0},
               {R::kGreen, 255},
               {R::kBlue, 0}});
    view_->paintIndex = 5;  // swatch 4, green
    model_->PaintKey(kA);
    const uint8_t led = model_->keyMaps().Led(kA);
    ASSERT_NE(led, kUnmapped);
    std::vector<uint8_t> pages = Memory(sim::Area::kLightMap);
    ASSERT_GE(pages.size(), 2u * keyboard::kLightMapSize);
    const uint8_t byte = pages[keyboard::kLightMapSize + led / 2];
    EXPECT_EQ(led % 2 == 0 ? byte & 0x0F : byte >> 4, 5);
    // Every other key is unlit, whatever the swatches hold.
    EXPECT_EQ(std::count(pages.begin() + keyboard::kLightMapSize,
                         pages.begin() + 2 * keyboard::kLightMapSize, 0),
              keyboard::kLightMapSize - 1);
    // Kept with the profile's custom group.
    EXPECT_EQ(model_->profileDocument().ReadCustomGroupColoursNoFill(1, 170)[kA].green, 255);

    // Filling switches every key on in the paint colour; off clears them.
    model_->FillKeyColours(true);
    pages = Memory(sim::Area::kLightMap);
    EXPECT_TRUE(std::all_of(pages.begin() + keyboard::kLightMapSize,
                            pages.begin() + 2 * keyboard::kLightMapSize,
                            [](uint8_t b) { return b == 0x55; }));
    model_->FillKeyColours(false);
    pages = Memory(sim::Area::kLightMap);
    EXPECT_TRUE(std::all_of(pages.begin() + keyboard::kLightMapSize,
                            pages.begin() + 2 * keyboard::kLightMapSize,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(model_->GetLedColour(kA)->green, 0);

    // Outside the custom map a click paints nothing.
    SetRecord({{R::kMode, 5}});
    model_->PaintKey(kA);
    EXPECT_EQ(model_->GetLedColour(kA)->green, 0);
}

TEST_P(KeyboardModel, StreamedFramesLandInTheColoursAndALeavingKeyboardStopsTheStream) {
    ConnectAndRead();
    SetRecord({{R::kMode, 29}});
    model_->SetLedColour(kA, {255, 128, 2, 128});
    model_->PushLiveColours();
    const uint8_t led = model_->keyMaps().Led(kA);
    std::vector<uint8_t> colours = Memory(sim::Area::kColours);
    ASSERT_EQ(colours.size(), static_cast<size_t>(keyboard::kLiveFrameSize));
    EXPECT_TRUE(std::equal(colours.begin(), colours.end(), model_->streamedFrame().begin()));
    EXPECT_EQ(colours[led * 3], 127);
    EXPECT_EQ(colours[led * 3 + 1], 64);

    // The music visualisation, fed with the audio companion's bands, streams what it shows.
    profile::AudioLightingRecord audio;
    audio.mode = 0;  // band by band
    model_->SetAudioLighting(audio);
    const uint8_t loud[6] = {255, 255, 255, 255, 255, 255};
    model_->FeedAudioBands(loud, 6);
    model_->RunPreviewStep(0);  // the mode's set-up
    model_->RunPreviewStep(8);
    model_->PushLiveColours();
    colours = Memory(sim::Area::kColours);
    EXPECT_GT(std::count_if(colours.begin(), colours.end(), [](uint8_t c) { return c != 0; }), 100);
    EXPECT_TRUE(std::equal(colours.begin(), colours.end(), model_->streamedFrame().begin()));

    // Outside modes 29 and 30 nothing is streamed.
    SetRecord({{R::kMode, 5}});
    model_->SetLedColour(kA, {0, 0, 255, 255});
    model_->PushLiveColours();
    EXPECT_EQ(Memory(sim::Area::kColours), colours);

    // The keyboard goes during the stream: one log line, and the stream stops.
    SetRecord({{R::kMode, 30}});
    if (Receiver())
        ASSERT_TRUE(rx_->SetLinked(sim::ReceiverFirmware::Partner::kKeyboard, false));
    else
        plug_->Unplug();
    for (int i = 0; i < 5; ++i) {
        model_->SetLedColour(kA, {static_cast<uint8_t>(i), 0, 0, 255});
        model_->PushLiveColours();
    }
    EXPECT_FALSE(model_->StreamRunning());
    EXPECT_EQ(LogLinesWith("the live colours stopped"), 1);
}

TEST_P(KeyboardModel, AKeyPressInAReactiveModeLightsThatKeyInThePreview) {
    ConnectAndRead();
    SetRecord({{R::kMode, 6}, {R::kBrightness, 4}, {R::kColourful, 0}, {R::kBlue, 255}});
    int64_t now = 0;
    model_->RunPreviewStep(now);  // the mode's set-up
    // The keyboard's event interface, read by the model's listener as the main window opens it.
    const std::string events = CollectionPath(ProductId(), testing::kEventUsagePage);
    ASSERT_TRUE(model_->OpenListener(Receiver() ? 1 : 0, events));
    const uint8_t device = model_->keyMaps().DevicePosition(kA);
    ASSERT_TRUE(kb_->Press(device));
    ASSERT_TRUE(PumpUntil([&] {
        model_->RunPreviewStep(now += 8);
        return model_->GetLedColour(kA)->brightness > 0;
    }));
    // A device key no program key has (beyond the keyboard's keys) lights nothing.
    model_->OnDeviceKeyEvent(0x90, 1);
    model_->RunPreviewStep(now += 8);
    int lit = 0;
    for (int k = 0; k < keyboard::kProgramKeyCount; ++k)
        lit += model_->GetLedColour(k)->brightness > 0 ? 1 : 0;
    EXPECT_EQ(lit, 1);
    model_->StopThreads();
}

INSTANTIATE_TEST_SUITE_P(CabledAndThroughTheReceiver, KeyboardModel, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Receiver" : "Cable"; });

// ---- Cable only ----

class KeyboardModelCable : public KeyboardModel {};

TEST_P(KeyboardModelCable, OldFirmwareAsksTheMainWindowForAnUpdate) {
    struct Seen {
        int messages = 0;
        os::WPARAM product = 0;
        os::LPARAM version = 0;
    } seen;
    os::FunctionTarget window([&](uint32_t msg, os::WPARAM w, os::LPARAM l) -> os::LRESULT {
        if (msg == CQuendalKeyboardDevice::kFirmwareVersionMessage) {
            ++seen.messages;
            seen.product = w;
            seen.version = l;
        }
        return 0;
    });
    const os::HWND hwnd = os::CreateTarget(&window);
    for (uint16_t version : {uint16_t{0x0110}, uint16_t{0x010F}}) {
        SCOPED_TRACE(version);
        model_.reset();
        plug_.reset();
        kb_->SetVersionNumber(version);
        Connect();
        model_->SetMainWindow(hwnd);
        model_->OnConnected();
        model_->StopPreviewThread();
        loop_.RunOnce(20);
    }
    EXPECT_EQ(seen.messages, 1);
    EXPECT_EQ(seen.product, 0x22ABu);
    EXPECT_EQ(seen.version, 0x010F);
    model_.reset();
    os::DestroyTarget(hwnd);
}

TEST_P(KeyboardModelCable, KeyAndLedTablesOutOfRangeLeaveKeysUnmapped) {
    // The LED of device key 0 is beyond the 114 LEDs; the keyboard reports more keys than the
    // model's 512-byte table holds on the second connection.
    ASSERT_TRUE(kb_->WriteArea(sim::Area::kLedIndex, 0, std::vector<uint8_t>{200}));
    ConnectAndRead();
    const int key = model_->keyMaps().ProgramKeyAt(0);
    ASSERT_GE(key, 0);
    EXPECT_EQ(model_->keyMaps().Led(key), kUnmapped);

    model_.reset();
    plug_.reset();
    kb_->SetKeyCount(200);
    ConnectAndRead();
    for (int k = 0; k < keyboard::kProgramKeyCount; ++k) {
        EXPECT_EQ(model_->keyMaps().DevicePosition(k), kUnmapped);
        EXPECT_EQ(model_->keyMaps().Led(k), kUnmapped);
    }
    // Nothing to paint or stream to, and no crash.
    SetRecord({{R::kMode, 29}});
    model_->SetLedColour(kA, {255, 255, 255, 255});
    model_->PushLiveColours();
    EXPECT_TRUE(std::all_of(model_->streamedFrame().begin(), model_->streamedFrame().end(),
                            [](uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Cable, KeyboardModelCable, ::testing::Values(false));

}  // namespace
}  // namespace device
