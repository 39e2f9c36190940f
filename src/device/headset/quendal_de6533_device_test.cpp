// The headset's model against the simulated headset: its live colours as the twelve colour
// reports, its audio operations through the audio layer and the headset profile, and a headset
// whose audio side does not start.
#include "device/headset/quendal_de6533_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/headset/headset_colour_reports.h"
#include "device/testing/lighting_block_model.h"

namespace device {
namespace {

using os::audio::AudioStatus;
using os::audio::Endpoint;
using testing::KindCase;

constexpr Endpoint kOut = Endpoint::kPlayback;
constexpr Endpoint kIn = Endpoint::kCapture;

// The simulated headset's audio, with every write it takes as "out|in name=value x 100".
class RecordingAudio : public os::audio::MemoryHeadsetAudio {
  public:
    using MemoryHeadsetAudio::MemoryHeadsetAudio;
    AudioStatus Set(Endpoint endpoint, std::string_view name, double value) override {
        writes.push_back(std::string(endpoint == kOut ? "out " : "in ") + std::string(name) + "=" +
                         std::to_string(static_cast<int>(value * 100 + 0.5)));
        return MemoryHeadsetAudio::Set(endpoint, name, value);
    }
    int Count(std::string_view prefix) const {
        return static_cast<int>(std::count_if(writes.begin(), writes.end(), [&](auto& w) {
            return std::string_view(w).starts_with(prefix);
        }));
    }
    std::vector<std::string> writes;
};

class HeadsetModel : public testing::LightingBlockModel {
  protected:
    std::unique_ptr<os::audio::HeadsetAudioBase> MakeAudio() override {
        auto audio = std::make_unique<RecordingAudio>();
        audio_ = audio.get();
        return audio;
    }
    CQuendalDE6533Device& headset() { return static_cast<CQuendalDE6533Device&>(*model_); }
    // The headset profile as the file holds it now.
    std::unique_ptr<profile::CDe6533Profiledata> StoredProfile() {
        auto fresh = std::make_unique<profile::CDe6533Profiledata>();
        const std::string path = model_->UserDataFolder() + testing::kProfileId + ".Json";
        fresh->SetProfilePath(path);
        fresh->LoadSection(path);
        return fresh;
    }
    static double Kept(const std::vector<profile::CDe6533Profiledata::AudioEffectValue>& values,
                       std::string_view key) {
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return -1;
    }

    RecordingAudio* audio_ = nullptr;
};

TEST_P(HeadsetModel, LiveColoursGoOutAsTheTwelveReportsInTheirOrderWhenTheyChange) {
    model_->SetLightingSwitch(1);
    for (int i = 0; i < kHeadsetLedCount; ++i) model_->SetLedColour(i, {255, 255, 255, 255});
    EXPECT_EQ(model_->PushLiveColours(), 1);
    const std::vector<sim::Firmware::ColourReportHead> heads = firmware_->LastColourReports();
    ASSERT_EQ(heads.size(), 12u);
    for (size_t i = 0; i < heads.size(); ++i) {
        EXPECT_EQ(heads[i].zone, kHeadsetReportOrder[i].zone) << i;
        EXPECT_EQ(heads[i].subCode, kHeadsetReportOrder[i].subCode) << i;
    }
    std::vector<uint8_t> colours = firmware_->ReadArea(sim::Area::kColours);
    EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [](uint8_t c) { return c == 247; }))
        << "a channel of 255 at brightness 255 is sent as 247, in both zones";

    EXPECT_EQ(model_->PushLiveColours(), 0);
    EXPECT_EQ(firmware_->ColourReportCount(), 12u) << "unchanged colours are not sent again";

    model_->SetLedColour(12, {0, 0, 100, 128});
    EXPECT_EQ(model_->PushLiveColours(), 1);
    EXPECT_EQ(firmware_->ColourReportCount(), 24u);
    colours = firmware_->ReadArea(sim::Area::kColours);
    EXPECT_EQ(colours[12 * 3 + 2], 50) << "100 x 128 / 256";
    EXPECT_EQ(colours[39 + 12 * 3 + 2], 50) << "the second zone too";

    model_->SetLightingSwitch(0);
    model_->SetLedColour(0, {1, 2, 3, 255});
    EXPECT_EQ(model_->PushLiveColours(), 0);
    EXPECT_EQ(firmware_->ColourReportCount(), 24u) << "nothing while the lighting is off";
}

TEST_P(HeadsetModel, TurningTheVoiceEffectOnSwitchesTheEchoOffAndTheProfileKeepsIt) {
    model_->OnConnected();
    ASSERT_TRUE(headset().AudioAvailable());
    ASSERT_EQ(audio_->Set(kIn, "Enable_MICECHO", 1), AudioStatus::kOk);
    audio_->writes.clear();

    ASSERT_EQ(headset().SetVoiceEffect(true), AudioStatus::kOk);
    EXPECT_EQ(audio_->writes,
              (std::vector<std::string>{"in Enable_MAGICVOICE=100", "in Enable_MICECHO=0"}));
    EXPECT_EQ(audio_->Get(kIn, "Enable_MICECHO"), 0.0);
    ASSERT_EQ(headset().SetVoiceEffectChoice(3), AudioStatus::kOk);
    EXPECT_EQ(audio_->Get(kIn, "MagicVoice_Selection"), 2.0) << "the panel's 3 is written as 2";

    const auto stored = StoredProfile();
    EXPECT_EQ(stored->ReadHeadsetSystem().magicEnable, 1);
    EXPECT_EQ(stored->ReadHeadsetSystem().magicType, 3);
    const auto kept = stored->ReadAudioEffectValues();
    EXPECT_EQ(Kept(kept, "capture/Enable_MAGICVOICE"), 1);
    EXPECT_EQ(Kept(kept, "capture/Enable_MICECHO"), 0);

    // Off writes only the effect itself.
    audio_->writes.clear();
    ASSERT_EQ(headset().SetVoiceEffect(false), AudioStatus::kOk);
    EXPECT_EQ(audio_->writes, (std::vector<std::string>{"in Enable_MAGICVOICE=0"}));

    // The next connection starts from the profile's values.
    ASSERT_EQ(headset().SetVirtualSurround(true), AudioStatus::kOk);
    headset().SetAudio(MakeAudio());
    model_->OnConnected();
    EXPECT_EQ(audio_->Get(kOut, "XearSurrHP_Enable"), 1.0);
    EXPECT_EQ(audio_->Get(kIn, "MagicVoice_Selection"), 2.0);
}

TEST_P(HeadsetModel, ADraggedVolumeWritesAtMostOncePerIntervalAndTheLastValueArrives) {
    model_->OnConnected();
    audio_->writes.clear();
    for (int slider : {10, 20, 30, 35}) headset().SetSpeakerVolume(slider, false);
    EXPECT_EQ(audio_->Count("out VolumeScalarControl"), 1) << "the drag's later values wait";
    EXPECT_EQ(audio_->writes.front(), "out VolumeScalarControl=10");
    EXPECT_TRUE(headset().volumeWrites()->Pending());

    ASSERT_EQ(headset().SetSpeakerVolume(40, true), AudioStatus::kOk);
    EXPECT_EQ(audio_->writes.back(), "out VolumeScalarControl=40") << "released: the last value";
    EXPECT_FALSE(headset().volumeWrites()->Pending());
    EXPECT_EQ(headset().AudioState().volumeSlider, 40);
    EXPECT_EQ(headset().AudioState().volume, audio_->Get(kOut, "VolumeControl"))
        << "the level is read back for the page";

    // The microphone's slider keeps its value in the profile once released.
    ASSERT_EQ(headset().SetMicrophoneVolume(65, true), AudioStatus::kOk);
    EXPECT_EQ(StoredProfile()->ReadHeadsetSystem().micInValue, 65);
    EXPECT_NEAR(*audio_->Get(kIn, "VolumeScalarControl"), 0.65, 1e-9);
}

TEST_P(HeadsetModel, AnEqualiserPresetWritesItsBandsFromTheProfile) {
    model_->OnConnected();
    audio_->writes.clear();
    ASSERT_EQ(headset().ApplyEqualiserPreset(2), AudioStatus::kOk);
    const std::vector<int> bands = headset().headsetProfile().ReadEqBands(2);
    ASSERT_EQ(audio_->writes.size(), 11u);
    EXPECT_EQ(audio_->writes[0], "out Enable_EQ_GFX=100");
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(audio_->Get(kOut, "EQ_Slider" + std::to_string(b + 1)), bands[b]) << b;
    EXPECT_EQ(StoredProfile()->ReadHeadsetSystem().eqType, 2);
    EXPECT_EQ(headset().ApplyEqualiserPreset(-1), AudioStatus::kOk) << "no preset: nothing";
    EXPECT_EQ(audio_->writes.size(), 11u);
}

TEST_P(HeadsetModel, AHeadsetWhoseAudioDoesNotStartKeepsItsLightingAndItsStoredValues) {
    // The profile already keeps effect values.
    {
        auto stored = StoredProfile();
        stored->WriteAudioEffectValues({{"playback/XearSurrHP_Enable", 1}});
        ASSERT_TRUE(stored->Save());
    }
    headset().SetAudio(std::make_unique<os::audio::MemoryHeadsetAudio>(
        os::audio::MemoryHeadsetAudio::Options{.initFails = true}));
    model_->OnConnected();
    EXPECT_FALSE(headset().AudioAvailable());
    EXPECT_EQ(headset().AudioProblem(), "ConfLibInit called failed!");
    EXPECT_EQ(headset().SetSpeakerVolume(50, true), AudioStatus::kNotStarted);
    EXPECT_EQ(headset().SetVoiceEffect(true), AudioStatus::kNotStarted);
    EXPECT_EQ(headset().ApplyEqualiserPreset(3), AudioStatus::kNotStarted);
    EXPECT_FALSE(headset().AudioState().volume);

    const auto kept = StoredProfile()->ReadAudioEffectValues();
    EXPECT_EQ(Kept(kept, "playback/XearSurrHP_Enable"), 1) << "the stored values stay";
    EXPECT_EQ(StoredProfile()->ReadHeadsetSystem().magicEnable, 0);

    // The lighting side works as ever.
    profile::LightingRecord record = model_->GetLightingRecord();
    record[profile::LightingRecord::kMode] = 3;
    model_->SetLightingRecord(record);
    model_->LoadLightingFromProfile();
    EXPECT_EQ(model_->WriteDeviceSettings(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(firmware_->ReadArea(sim::Area::kSettings)[1], 3);
}

INSTANTIATE_TEST_SUITE_P(Headset, HeadsetModel,
                         ::testing::Values(KindCase{sim::Kind::kHeadset, "HD", 3, 13}));

}  // namespace
}  // namespace device
