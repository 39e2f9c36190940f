#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/keyboard/keyboard_key_maps.h"
#include "device/keyboard/keyboard_light_frames.h"
#include "device/keyboard/keyboard_preview.h"
#include "device/keyboard/keyboard_settings_block.h"
#include "device/quendal_usb_device.h"
#include "profile/keyboard_profiledata.h"
#include "profile/macro_store.h"

namespace device {

// The keyboard's model and page, cabled or behind the receiver. Besides the common model it
// knows where each of the page's 170 program keys sits on the keyboard (key table position and
// LED), keeps the per-key colour map of the custom lighting mode on the keyboard, streams the
// live colours of the software-driven modes 29 and 30, feeds key presses to the reactive
// previews, and carries the keyboard's system values (lock flags, rollover, polling rate; the
// repeat values stay on this side).
//
// The work is done by the pure modules of device/keyboard/: the maps (keyboard_key_maps), the
// settings block, the light map and live frame, the key table, the previews and the page's
// controls. This class holds the state between them and the calls to the channel.
//
// Threads: the UI thread, except RunDevicePreviewStep on the shared preview thread. Key events
// and audio values reach the preview through KeyboardPreview's queue and atomic words.
class CQuendalKeyboardDevice : public CQuendalUSBDevice {
  public:
    // The firmware that must be updated before the page works with it.
    static constexpr uint16_t kPromptVendorId = 0x320F;
    static constexpr uint16_t kPromptProductId = 0x22AB;
    static constexpr uint16_t kPromptBelowVersion = 0x0110;
    static constexpr uint32_t kFirmwareVersionMessage = 0xD04;
    // After a failed light-map or live-frame write nothing more is sent for this long.
    static constexpr int kFailedWritePauseMs = 200;
    // The whole-keyboard fill sets this many LEDs.
    static constexpr int kFillLedCount = 130;
    static constexpr int kCustomMapMode = 18;
    static constexpr int kMusicMode = 29;
    // The music bar follows the levels only in this visualisation.
    static constexpr int kLevelVisualisation = 2;
    static constexpr const char* kLightLibraryName = "tilmo_light";
    // The lighting panel's colour swatches.
    static constexpr int kSwatchCount = 13;

    CQuendalKeyboardDevice();
    ~CQuendalKeyboardDevice() override;

    std::string_view GetClass() const override;
    void DoInit() override;
    // Clicks on the key buttons and the end of a rubber band paint the custom map (mode 18, on
    // the lighting tab).
    void Notify(toolkit::TNotifyUI& msg) override;

    // ---- Operations of every device model ----
    void BindPageControls() override;
    int LoadLightingFromProfile() override;
    int PushLiveColours() override;
    // Modes 29 and 30 stream the live frame to the keyboard, seen or not (as does whatever
    // SetStreamsLiveFrame says).
    bool StreamsLiveFrame() const override;
    void OnConnected() override;
    void SyncFromDevice() override;
    void RefreshPowerStatus() override;
    bool IsLinked() override;
    int LoadProfile() override;
    void RefreshPage() override;
    void ApplyLightMap() override;
    void ValidateMacroKeys() override;
    void ReloadProfile() override;
    // The identifiers of the macros the key list names, in device slot order (the order in
    // which the keys first name them): what WriteMacros takes.
    std::vector<std::string> GetMacroList() override;
    int WriteKeyAssignments(int bank, const std::vector<profile::KeyAssignmentPair>& keys) override;
    int WriteModelKeyAssignments(int bank) override;
    // Writes the macro memory image of the macros named by identifier, slot 0 first. 0 after
    // writing and when there is nothing to write; -1 when the keyboard refused or could not be
    // read; otherwise the image was refused and nothing written: the number the user is told
    // (the events of the macro over the limit, or the events to remove for the image to fit).
    int WriteMacros(const std::vector<std::string>& macros) override;
    // Writes the 26-byte block at slot times 25; the channel's result.
    int WriteDeviceSettings(int profileSlot, int activeValue, int flagA, int flagB,
                            int flagC) override;
    void LoadLightingCatalogue() override;
    void BindProfileFiles() override;
    std::string GetProfileName() override;
    void SaveProfile() override;
    void SetLightVariant(int variant) override;
    // Also stored in the profile document (not saved).
    void SetLightingRecord(const profile::LightingRecord& record) override;
    void SetAudioLighting(const profile::AudioLightingRecord& record) override;
    void FeedAudioLevels(const int32_t* levels, int count) override;
    void FeedAudioBands(const uint8_t* bands, int count) override;
    bool BuildPage() override;

    // ---- Routes of the main window ----
    void RelabelKeys() override;
    // The key assignment panel's side of the key list.
    std::optional<profile::KeyAssignmentPair> GetKeyAssignment(int key) override;
    void ApplyKeyAssignment(const profile::KeyAssignmentPair& pair) override;
    void SetRepeatDelayOption(int option, bool selected) override;
    void SetKeyboardFlag(KeyboardFlag flag, bool selected) override;
    void SetRepeatRate(int value) override;
    void FillKeyColours(bool on) override;
    void SelectCustomGroup(int group) override;

    // ---- The keyboard's own operations ----
    // Back to the first phase of the scripted show.
    void ResetShow();
    // A key of the keyboard (device key number) or of the page (program key) went down (kind 1)
    // or up (kind 2): to the reactive previews. A device key no program key has is ignored.
    void OnDeviceKeyEvent(int deviceKey, int kind);
    void OnProgramKeyEvent(int programKey, int kind);
    // Custom map (mode 18 only): key takes the single colour, snapped to the lighting panel's
    // palette; with a custom group chosen the colours are stored, saved and written.
    void PaintKey(int key);
    // Writes the map of the given key colours (one per program key) to the light page of the
    // record; the channel's result.
    int WriteCustomMap(std::span<const LedColour> keyColours);

    // The key list (the profile's "KeyList", one pair per program key). A changed assignment is
    // stored in the profile document (not saved) and the keys are labelled again.
    const std::vector<profile::KeyAssignmentPair>& KeyList() const { return keyList_; }
    void SetKeyAssignment(int key, const keys::AssignmentCode& code);

    const keyboard::KeyboardKeyMaps& keyMaps() const { return maps_; }
    const profile::KeyboardSystemSettings& systemSettings() const { return system_; }
    const keyboard::LiveFrame& streamedFrame() const { return frame_; }
    int paintIndex() const { return paintIndex_; }
    // False after the keyboard went away during the stream, until it connects again.
    bool StreamRunning() const { return !streamHalted_; }
    keyboard::KeyboardPreview& keyboardPreview() { return keyboardPreview_; }
    profile::CKeyboardProfiledata& profileDocument() { return profile_; }

  protected:
    PreviewStep PreviewStepFor(int modeIndex) const override;
    void RunDevicePreviewStep(int which) override;
    void OnListenerKeyEvent(int key, int kind) override;

  private:
    // Connection reads: info, key table, LED index table, maps. False when the keyboard refused.
    bool ReadInfoAndKeys();
    void ReadSettingsFromDevice();
    // Stores the record in the model; sets the preview up again when the mode changed or is the
    // custom map; in the custom map the LEDs take the group's colours.
    void ApplyRecord(const profile::LightingRecord& record, bool force);
    void ShowCustomGroupColours();
    std::vector<LedColour> KeyColours() const;
    // The lighting panel's swatches, the palette the custom map's nibbles index.
    std::vector<Rgb> Palette();
    // The single colour snapped to the palette, with the paint index it gives.
    keyboard::PaintChoice ChoosePaintColour();
    void SetKeyColour(int key, Rgb colour);
    // With a custom group chosen: the LED colours to the profile, saved, and to the keyboard.
    void KeepPaintedColours();
    void StoreKeyColours();
    // Writes the uniform map of the paint index (mode 18).
    void WriteUniformMap();
    // Live frame of the streamed modes to the keyboard.
    void StreamLiveFrame();
    bool WritesPaused() const;
    void NoteFailedWrite(int result, const char* what);
    void WriteSystemSettings();
    void PaintBandSelection();
    bool PaintsOnClick();
    std::vector<std::string> MacroIdsInSlotOrder() const;
    void ReadMacroList();

    profile::CKeyboardProfiledata profile_;
    profile::MacroStore macros_;
    keyboard::KeyboardKeyMaps maps_;
    std::array<uint8_t, kKeyTableSize> ledTable_{};
    keyboard::KeyboardPreview keyboardPreview_{preview_};
    keyboard::LiveFrame frame_{};
    bool frameSent_ = false;
    bool streamHalted_ = false;
    int64_t writesPausedUntilMs_ = 0;
    std::array<uint8_t, 2> keptBytes_{};
    profile::KeyboardSystemSettings system_;
    std::vector<profile::KeyAssignmentPair> keyList_;
    int paintIndex_ = 0;
    bool notifierAdded_ = false;
};

}  // namespace device
