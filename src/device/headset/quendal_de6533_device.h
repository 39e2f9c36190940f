#pragma once

#include <memory>
#include <string>

#include "device/headset/headset_audio_operations.h"
#include "device/mouse_pad/lighting_block_device.h"
#include "os/audio/audio_write_coalescer.h"
#include "os/audio/headset_audio.h"
#include "profile/de6533_profiledata.h"

namespace device {

// The headset's model and page. Its lighting side is the mouse pad's (one lighting block, the
// pad's preview steps over the headset's 13 LEDs) plus the live colours, which go straight out as
// twelve colour output reports (headset_colour_reports.h) whenever they change.
//
// Its audio side reads and writes the headset's audio properties through os/audio: on a real
// headset the mixer of its own sound card (found by its USB ids), in demo mode the simulated
// headset's. It starts at the first connection; when it cannot start the page shows
// os::audio::kInitFailedText, its audio controls stay disabled and the lighting works as ever.
// The values of the chip's effects, which no driver here applies, are kept in the headset profile
// ("AudioEffectValues") and given back to the audio side when a profile is applied; the panel
// settings of the voice and magic panels are kept in its "SystemSetStages".
//
// The page's own audio controls (the virtual 7.1 area): "hs_volume_slider" with the level in
// "hs_volume_value" and the range in "hs_volume_range", "hs_mute_option", "hs_surround_option",
// all inside "hs_audio_layout"; "hs_audio_status" says why they are disabled. A dragged volume
// slider writes at most once per os::audio::AudioWriteCoalescer interval, the last value always.
class CQuendalDE6533Device : public CLightingBlockDevice {
  public:
    static constexpr uint32_t kVolumeWriteTimer = 71;
    // The headset's sound card may come up a moment after its HID interfaces: a failed start is
    // tried again a few times.
    static constexpr uint32_t kAudioRetryTimer = 72;
    static constexpr uint32_t kAudioRetryMs = 2000;
    static constexpr int kAudioRetries = 5;
    // Where an audio operation lands (os/audio names the two endpoints).
    using AudioStatus = os::audio::AudioStatus;

    CQuendalDE6533Device();
    ~CQuendalDE6533Device() override;

    std::string_view GetClass() const override;
    void DoEvent(toolkit::TEventUI& event) override;

    void OnConnected() override;
    // A profile applied: besides the lighting, its kept effect values go to the audio side.
    int LoadProfile() override;
    void RefreshPage() override;
    // The base's LED buttons and frame; the colours that changed also go to the headset.
    int PushLiveColours() override;
    // The headset shows the live colours it is sent, in every mode, seen or not.
    bool StreamsLiveFrame() const override { return true; }

    // ---- Audio side ----
    // The audio side to use instead of the one the headset's path calls for (tests); before the
    // first connection.
    void SetAudio(std::unique_ptr<os::audio::HeadsetAudioBase> audio);
    // Starts the audio side once: the sound card (or the simulated headset), the reset of the
    // effects, the profile's kept values. False when it could not start.
    bool InitAudio();
    bool AudioAvailable() const { return audio_ != nullptr && audio_->Started(); }
    // Why the audio side is off, for the page and the log; empty while it works.
    const std::string& AudioProblem() const { return audioProblem_; }
    os::audio::HeadsetAudioBase* Audio() { return audio_.get(); }
    // Reads the audio state and shows it on the page; the last state read.
    const HeadsetAudioState& ReadAudioState();
    const HeadsetAudioState& AudioState() const { return audioState_; }

    // The speaker volume slider (0..100): while dragging the writes are coalesced; released, the
    // value is written (with anything still waiting) and the level read back.
    AudioStatus SetSpeakerVolume(int slider, bool released);
    AudioStatus SetSpeakerMute(bool muted);
    AudioStatus SetVirtualSurround(bool on);
    // The microphone and the microphone heard in the headphones (monitor), as the voice panel
    // sets them; the slider values and switch states are kept in the profile.
    AudioStatus SetMicrophoneVolume(int slider, bool released);
    AudioStatus SetMicrophoneMute(bool muted);
    AudioStatus SetMicMonitorVolume(int slider, bool released);
    AudioStatus SetMicMonitorMute(bool muted);
    // The voice effect (the magic panel): on also switches the microphone echo off.
    AudioStatus SetVoiceEffect(bool on);
    // Choice 1..4.
    AudioStatus SetVoiceEffectChoice(int choice);
    AudioStatus SetNoiseCancelling(bool on);
    // The equaliser (the voice panel): preset 1..12 from the profile, 13 the custom setting n.
    AudioStatus ApplyEqualiserPreset(int preset);
    AudioStatus ApplyCustomEqualiser(int n);
    // One band 0..9 moved; not saved (as the panel's band sliders are not).
    AudioStatus SetEqualiserBand(int band, int value);

    profile::CDe6533Profiledata& headsetProfile() { return *headsetProfile_; }
    os::audio::AudioWriteCoalescer* volumeWrites() { return coalescer_.get(); }

  private:
    std::unique_ptr<os::audio::HeadsetAudioBase> MakeAudio();
    // The profile's kept effect values to the audio side (after a reset of them).
    void ApplyProfileAudio();
    // The kept effect values into the profile, then the profile saved.
    void StoreEffectValues();
    void SaveSystemSettings(const profile::HeadsetSystemSettings& values);
    // A volume slider of either endpoint.
    AudioStatus OfferVolume(os::audio::Endpoint endpoint, const char* scalarName, int slider,
                            bool released);
    void ArmVolumeTimer();
    void FlushVolumeWrites(bool all);
    void ShowAudioControls();
    toolkit::CControlUI* FindPageControl(const std::string& name);

    profile::CDe6533Profiledata* headsetProfile_;  // owned by the base as profile_
    std::unique_ptr<os::audio::HeadsetAudioBase> audio_;
    std::unique_ptr<os::audio::AudioWriteCoalescer> coalescer_;
    bool audioTried_ = false;
    std::string audioProblem_;
    HeadsetAudioState audioState_;
    bool volumeTimerRunning_ = false;
    int audioRetriesLeft_ = 0;
};

}  // namespace device
