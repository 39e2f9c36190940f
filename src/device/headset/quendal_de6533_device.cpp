#include "device/headset/quendal_de6533_device.h"

#include <algorithm>
#include <cstdio>

#include "device/headset/headset_colour_reports.h"
#include "hid/supported_device.h"
#include "os/audio/alsa_headset_audio.h"
#include "os/audio/memory_headset_audio.h"
#include "os/debug_output.h"
#include "os/event.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/controls/slider_ui.h"
#include "toolkit/paint_manager_ui.h"

namespace device {

namespace {

using os::audio::AudioStatus;
using os::audio::Endpoint;

// The node the virtual HID bus gives its devices: the simulated headset of demo mode.
constexpr std::string_view kSimulatedNode = "#virtual&";

constexpr const char* kAudioLayout = "hs_audio_layout";
constexpr const char* kVolumeSlider = "hs_volume_slider";
constexpr const char* kVolumeValue = "hs_volume_value";
constexpr const char* kVolumeRange = "hs_volume_range";
constexpr const char* kMuteOption = "hs_mute_option";
constexpr const char* kSurroundOption = "hs_surround_option";
constexpr const char* kAudioStatus = "hs_audio_status";
constexpr const char* kAudioStatusDetail = "hs_audio_status_detail";

constexpr int kCustomPreset = profile::CDe6533Profiledata::kCustomPreset;

std::string Decibels(const std::optional<double>& value) {
    if (!value) return "--";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f dB", *value);
    return text;
}

}  // namespace

CQuendalDE6533Device::CQuendalDE6533Device()
    : CLightingBlockDevice(std::make_unique<profile::CDe6533Profiledata>()),
      headsetProfile_(static_cast<profile::CDe6533Profiledata*>(profile_.get())) {
    SetDeviceKind(hid::kKindHeadset);
}

CQuendalDE6533Device::~CQuendalDE6533Device() {
    // The threads work on this object: they end before its members go.
    StopThreads();
}

std::string_view CQuendalDE6533Device::GetClass() const {
    return "QuendalDE6533Device";
}

toolkit::CControlUI* CQuendalDE6533Device::FindPageControl(const std::string& name) {
    toolkit::CPaintManagerUI* pm = GetManager();
    return pm != nullptr ? pm->FindSubControlByName(this, name) : nullptr;
}

// ---- Lighting ----

void CQuendalDE6533Device::OnConnected() {
    ConnectLighting();
    KillTimer(kAudioRetryTimer);
    if (!InitAudio() && command_.IsOpen()) {
        audioRetriesLeft_ = kAudioRetries;
        SetTimer(kAudioRetryTimer, kAudioRetryMs);
    }
    ReadAudioState();
    RefreshPage();
    StartPreviewThread();
    // The headset reports no battery, so the device bar does not read its power status on its
    // own; read once, its display shows what the headset says instead of nothing.
    RefreshPowerStatus();
}

int CQuendalDE6533Device::LoadProfile() {
    const int result = CLightingBlockDevice::LoadProfile();
    if (AudioAvailable()) {
        ApplyProfileAudio();
        ReadAudioState();
    }
    return result;
}

void CQuendalDE6533Device::RefreshPage() {
    CLightingBlockDevice::RefreshPage();
    ShowAudioControls();
}

int CQuendalDE6533Device::PushLiveColours() {
    const int changed = CQuendalUSBDevice::PushLiveColours();
    // The headset keeps the colours it was sent: only a change needs the twelve reports.
    if (changed != 0) SendHeadsetColourReports(command_, shownColours_);
    return changed;
}

// ---- Audio side ----

void CQuendalDE6533Device::SetAudio(std::unique_ptr<os::audio::HeadsetAudioBase> audio) {
    coalescer_.reset();
    audio_ = std::move(audio);
}

std::unique_ptr<os::audio::HeadsetAudioBase> CQuendalDE6533Device::MakeAudio() {
    const std::string& path = command_.directHandle().Path();
    if (path.find(kSimulatedNode) != std::string::npos)
        return std::make_unique<os::audio::MemoryHeadsetAudio>();
    return std::make_unique<os::audio::AlsaHeadsetAudio>(catalogueRow_.vendorId,
                                                         catalogueRow_.productId);
}

bool CQuendalDE6533Device::InitAudio() {
    // Started again at every connection: a headset plugged in again may have a new sound card.
    // FIXME: a sound card that comes or goes while the headset's HID interfaces stay (a driver
    // reloaded) is not noticed; that needs a udev watch of the "sound" subsystem.
    coalescer_.reset();
    if (!audio_) audio_ = MakeAudio();
    audio_->UnInit();
    if (!audio_->Init()) {
        audioProblem_ = std::string(os::audio::kInitFailedText);
        os::DebugOutput(audioProblem_ + " (" + audio_->LastError() + ")\n");
        ShowAudioControls();
        return false;
    }
    audioProblem_.clear();
    coalescer_ = std::make_unique<os::audio::AudioWriteCoalescer>(*audio_);
    ApplyProfileAudio();
    return true;
}

void CQuendalDE6533Device::ApplyProfileAudio() {
    if (!AudioAvailable()) return;
    audio_->ResetProperties();
    audio_->RestoreStoredValues(headsetProfile_->ReadAudioEffectValues());
}

const HeadsetAudioState& CQuendalDE6533Device::ReadAudioState() {
    audioState_ = AudioAvailable() ? ReadHeadsetAudioState(*audio_) : HeadsetAudioState{};
    ShowAudioControls();
    return audioState_;
}

void CQuendalDE6533Device::ShowAudioControls() {
    const bool available = AudioAvailable();
    for (const char* name :
         {kVolumeSlider, kMuteOption, kSurroundOption, kVolumeValue, kVolumeRange, kAudioLayout})
        if (toolkit::CControlUI* c = FindPageControl(name)) c->SetEnabled(available);
    for (const char* name : {kAudioStatus, kAudioStatusDetail})
        if (toolkit::CControlUI* c = FindPageControl(name)) c->SetVisible(!audioProblem_.empty());
    if (toolkit::CControlUI* status = FindPageControl(kAudioStatus)) status->SetText(audioProblem_);
    const HeadsetAudioState& s = audioState_;
    if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(FindPageControl(kVolumeSlider)))
        slider->SetValue(s.volumeSlider.value_or(0));
    if (toolkit::CControlUI* value = FindPageControl(kVolumeValue))
        value->SetText(Decibels(s.volume));
    if (toolkit::CControlUI* range = FindPageControl(kVolumeRange))
        range->SetText(Decibels(s.minVolume) + " ~ " + Decibels(s.maxVolume));
    if (auto* mute = dynamic_cast<toolkit::COptionUI*>(FindPageControl(kMuteOption)))
        mute->Selected(s.muted.value_or(false), false);
    if (auto* surround = dynamic_cast<toolkit::COptionUI*>(FindPageControl(kSurroundOption)))
        surround->Selected(available && VirtualSurroundOn(*audio_).value_or(false), false);
}

void CQuendalDE6533Device::StoreEffectValues() {
    headsetProfile_->WriteAudioEffectValues(audio_->StoredValues());
    SaveProfile();
}

void CQuendalDE6533Device::SaveSystemSettings(const profile::HeadsetSystemSettings& values) {
    headsetProfile_->WriteHeadsetSystem(values);
    SaveProfile();
}

// ---- Volumes ----

void CQuendalDE6533Device::DoEvent(toolkit::TEventUI& event) {
    if (event.Type == toolkit::UIEVENT_TIMER && event.wParam == kVolumeWriteTimer) {
        FlushVolumeWrites(false);
        return;
    }
    if (event.Type == toolkit::UIEVENT_TIMER && event.wParam == kAudioRetryTimer) {
        KillTimer(kAudioRetryTimer);
        if (!command_.IsOpen()) return;  // gone meanwhile: the next connection starts again
        const int left = audioRetriesLeft_ - 1;
        if (InitAudio()) {
            ReadAudioState();
        } else if (left > 0) {
            audioRetriesLeft_ = left;
            SetTimer(kAudioRetryTimer, kAudioRetryMs);
        }
        return;
    }
    CLightingBlockDevice::DoEvent(event);
}

void CQuendalDE6533Device::ArmVolumeTimer() {
    if (volumeTimerRunning_) return;
    volumeTimerRunning_ =
        SetTimer(kVolumeWriteTimer, os::audio::AudioWriteCoalescer::kDefaultIntervalMs);
}

void CQuendalDE6533Device::FlushVolumeWrites(bool all) {
    if (!coalescer_) return;
    const int64_t now = os::MonotonicMs();
    const int written = all ? coalescer_->FlushAll(now) : coalescer_->Flush(now);
    if (!coalescer_->Pending() && volumeTimerRunning_) {
        KillTimer(kVolumeWriteTimer);
        volumeTimerRunning_ = false;
    }
    if (written > 0) ReadAudioState();
}

AudioStatus CQuendalDE6533Device::OfferVolume(Endpoint endpoint, const char* scalarName, int slider,
                                              bool released) {
    if (!AudioAvailable() || !coalescer_) return AudioStatus::kNotStarted;
    slider = std::clamp(slider, 0, 100);
    AudioStatus status = coalescer_->Offer(endpoint, scalarName, slider / 100.0, os::MonotonicMs());
    if (released) {
        // The last value always arrives, with whatever else still waits.
        if (coalescer_->FlushAll(os::MonotonicMs()) > 0) status = coalescer_->LastStatus();
        if (volumeTimerRunning_) {
            KillTimer(kVolumeWriteTimer);
            volumeTimerRunning_ = false;
        }
    } else if (coalescer_->Pending()) {
        ArmVolumeTimer();
    }
    ReadAudioState();
    return status;
}

AudioStatus CQuendalDE6533Device::SetSpeakerVolume(int slider, bool released) {
    return OfferVolume(Endpoint::kPlayback, "VolumeScalarControl", slider, released);
}

AudioStatus CQuendalDE6533Device::SetMicrophoneVolume(int slider, bool released) {
    const AudioStatus s = OfferVolume(Endpoint::kCapture, "VolumeScalarControl", slider, released);
    if (s == AudioStatus::kOk && released) {
        profile::HeadsetSystemSettings values = headsetProfile_->ReadHeadsetSystem();
        values.micInValue = std::clamp(slider, 0, 100);
        SaveSystemSettings(values);
    }
    return s;
}

AudioStatus CQuendalDE6533Device::SetMicMonitorVolume(int slider, bool released) {
    const AudioStatus s =
        OfferVolume(Endpoint::kCapture, "AAVolumeScalarControl", slider, released);
    if (s == AudioStatus::kOk && released) {
        profile::HeadsetSystemSettings values = headsetProfile_->ReadHeadsetSystem();
        values.micMonitorValue = std::clamp(slider, 0, 100);
        SaveSystemSettings(values);
    }
    return s;
}

// ---- Switches and effects ----

AudioStatus CQuendalDE6533Device::SetSpeakerMute(bool muted) {
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const AudioStatus s = device::SetSpeakerMute(*audio_, muted);
    ReadAudioState();
    return s;
}

AudioStatus CQuendalDE6533Device::SetVirtualSurround(bool on) {
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const AudioStatus s = device::SetVirtualSurround(*audio_, on);
    if (s == AudioStatus::kOk) StoreEffectValues();
    ShowAudioControls();
    return s;
}

AudioStatus CQuendalDE6533Device::SetMicrophoneMute(bool muted) {
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const AudioStatus s = device::SetMicrophoneMute(*audio_, muted);
    if (s == AudioStatus::kOk) {
        profile::HeadsetSystemSettings values = headsetProfile_->ReadHeadsetSystem();
        values.micInSelect = muted ? 0 : 1;  // the option is selected while the mic is live
        SaveSystemSettings(values);
    }
    ReadAudioState();
    return s;
}

AudioStatus CQuendalDE6533Device::SetMicMonitorMute(bool muted) {
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const AudioStatus s = device::SetMicrophoneMonitorMute(*audio_, muted);
    if (s == AudioStatus::kOk) {
        profile::HeadsetSystemSettings values = headsetProfile_->ReadHeadsetSystem();
        values.micMonitorSelect = muted ? 0 : 1;
        SaveSystemSettings(values);
    }
    ReadAudioState();
    return s;
}

AudioStatus CQuendalDE6533Device::SetVoiceEffect(bool on) {
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const AudioStatus s = device::SetVoiceEffect(*audio_, on);
    if (s == AudioStatus::kOk) {
        profile::HeadsetSystemSettings values = headsetProfile_->ReadHeadsetSystem();
        values.magicEnable = on ? 1 : 0;
        headsetProfile_->WriteHeadsetSystem(values);
        StoreEffectValues();
    }
    return s;
}

AudioStatus CQuendalDE6533Device::SetVoiceEffectChoice(int choice) {
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const AudioStatus s = device::SetVoiceEffectChoice(*audio_, choice);
    if (s == AudioStatus::kOk) {
        profile::HeadsetSystemSettings values = headsetProfile_->ReadHeadsetSystem();
        values.magicType = choice;
        headsetProfile_->WriteHeadsetSystem(values);
        StoreEffectValues();
    }
    return s;
}

AudioStatus CQuendalDE6533Device::SetNoiseCancelling(bool on) {
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const AudioStatus s = device::SetNoiseCancelling(*audio_, on);
    if (s == AudioStatus::kOk) StoreEffectValues();
    return s;
}

// ---- Equaliser ----

AudioStatus CQuendalDE6533Device::ApplyEqualiserPreset(int preset) {
    if (preset == -1) return AudioStatus::kOk;  // no preset chosen
    if (preset == kCustomPreset)
        return ApplyCustomEqualiser(headsetProfile_->ReadHeadsetSystem().customEqSelectIndex);
    if (preset < 1 || preset > kCustomPreset) return AudioStatus::kOutOfRange;
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const std::vector<int> bands = headsetProfile_->ReadEqBands(preset);
    const AudioStatus s = ApplyEqualiser(*audio_, bands);
    if (s == AudioStatus::kOk) {
        profile::HeadsetSystemSettings values = headsetProfile_->ReadHeadsetSystem();
        values.eqType = preset;
        headsetProfile_->WriteHeadsetSystem(values);
        StoreEffectValues();
    }
    return s;
}

AudioStatus CQuendalDE6533Device::ApplyCustomEqualiser(int n) {
    if (n < 0) return AudioStatus::kOutOfRange;
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    const std::vector<int> bands = headsetProfile_->ReadCustomEqBands(n);
    const AudioStatus s = ApplyEqualiser(*audio_, bands);
    if (s == AudioStatus::kOk) {
        profile::HeadsetSystemSettings values = headsetProfile_->ReadHeadsetSystem();
        values.eqType = kCustomPreset;
        values.customEqSelectIndex = n;
        headsetProfile_->WriteHeadsetSystem(values);
        StoreEffectValues();
    }
    return s;
}

AudioStatus CQuendalDE6533Device::SetEqualiserBand(int band, int value) {
    if (!AudioAvailable()) return AudioStatus::kNotStarted;
    // Kept with the other effect values when something saves the profile next.
    const AudioStatus s = device::SetEqualiserBand(*audio_, band, value);
    if (s == AudioStatus::kOk) headsetProfile_->WriteAudioEffectValues(audio_->StoredValues());
    return s;
}

}  // namespace device
