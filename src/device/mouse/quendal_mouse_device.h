#pragma once

#include <string>
#include <vector>

#include "device/mouse/dpi_scale.h"
#include "device/mouse/mouse_key_table.h"
#include "device/mouse/mouse_page.h"
#include "device/mouse/mouse_previews.h"
#include "device/quendal_usb_device.h"
#include "profile/macro_store.h"
#include "profile/mouse_profiledata.h"

namespace device {

// The mouse's model and page, on its cable or behind the receiver. It reads the mouse's settings
// block, button table and power state at connection, keeps them in step with the selected profile
// and writes them back: the settings block, the button assignments, the macro memory and the
// shoot memory. The bytes are the pure modules' business (mouse_settings_block, mouse_key_table,
// mouse_memory_images), the page's controls that of MousePage; this class sequences them.
//
// A write that does not reach the mouse (unplugged, no answer) leaves the profile as the user set
// it and is marked; the next connection writes the profile to the mouse instead of reading the
// mouse into the profile.
//
// Threads: everything runs on the UI thread (the main window and the panels call the memory-image
// writes there too: they share the macro store with the rest of the model), except the preview
// steps, which run on the shared preview thread and touch only the preview and its state.
class CQuendalMouseDevice : public CQuendalUSBDevice {
  public:
    CQuendalMouseDevice();
    ~CQuendalMouseDevice() override;

    std::string_view GetClass() const override;

    int LoadLightingFromProfile() override;
    void OnConnected() override;
    void SyncFromDevice() override;
    void RefreshPowerStatus() override;
    // Reached through the receiver: true when the receiver answers that this partner is linked.
    bool IsLinked() override;
    int SleepMinutes() override;
    int LoadProfile() override;
    void RefreshPage() override;
    void ValidateMacroKeys() override;
    void ReloadProfile() override;
    // The identifiers of the macros the buttons name, in device slot order.
    std::vector<std::string> GetMacroList() override;
    int WriteKeyAssignments(int bank, const std::vector<profile::KeyAssignmentPair>& keys) override;
    int WriteModelKeyAssignments(int bank) override;
    // The macros named by identifier, in device slot order: 0 written (or nothing to write), the
    // event count of a macro over 250 events, the image size over the capacity (nothing written
    // then), -1 when the mouse cannot be reached.
    int WriteMacros(const std::vector<std::string>& macros) override;
    int WriteDeviceSettings(int profileSlot, int activeValue, int flagA, int flagB,
                            int flagC) override;
    void LoadLightingCatalogue() override;
    void SetFunctionTab(int tab) override;
    void BindProfileFiles() override;
    std::string GetProfileName() override;
    void SaveProfile() override;
    void SetLightingRecord(const profile::LightingRecord& record) override;
    void SelectKey(int index) override;
    // The key assignment panel's side of the button list.
    std::optional<profile::KeyAssignmentPair> GetKeyAssignment(int key) override;
    void ApplyKeyAssignment(const profile::KeyAssignmentPair& pair) override;

    // The four shoot presets: 1 written, 0 when the mouse cannot be reached or the write failed.
    int WriteShootMemory();

    // ---- Routes of the main window ----
    void SetDpiStageEnabled(int stage, bool enabled) override;
    void SelectDpiStage(int stage, bool selected) override;
    void SetPollingRateOption(int option, bool selected) override;
    void SetPointerPrecision(bool on) override;
    void SetScrollsPage(bool on) override;
    void SetMouseDeviceOption(int option, bool selected) override;
    void SetDpiStageValue(int stage, int position) override;
    void RefreshDpiStage(int stage) override;
    void SetDpiStageText(int stage, const std::string& text, bool precise) override;
    void ChooseDpiColour(int stage) override;
    void SetPointerSpeed(int value) override;
    void SetScrollSpeed(int value) override;
    void SetDoubleClickSpeed(int value) override;
    void SelectSetting(SettingList list, int index) override;

    // ---- For tests and the device bar ----
    profile::CMouseProfiledata& profileDocument() { return profile_; }
    const mouse::ButtonMap& buttonMap() const { return buttonMap_; }
    const mouse::DpiScale& dpiScale() const { return scale_; }
    // True while a settings, key or macro write has not reached the mouse.
    bool SettingsPending() const { return settingsPending_; }
    bool KeysPending() const { return keysPending_; }

  protected:
    PreviewStep PreviewStepFor(int modeIndex) const override;
    void RunDevicePreviewStep(int which) override;
    void OnListenerReactive() override;

  private:
    // The link holds: the channel is open and, behind the receiver, the mouse answers.
    bool Reachable();
    // The selected profile is loaded: a change or a write that comes before the connection's
    // first read (the page can be used as soon as it shows) works on the profile too.
    void EnsureProfile();
    // Reads the settings block into the profile (saved); 1 read, 0 not.
    int ReadSettingsIntoProfile();
    // A stage's X set to position (the slider's; a typed DPI after conversion): stored, saved,
    // shown and written.
    void StoreStagePosition(int stage, int position);
    // The stages or the twelve values changed: stored, saved, shown, and written when the mouse
    // carries them.
    void StoreStages(const std::vector<profile::DpiStage>& stages, int active);
    void StoreSystem(const profile::MouseSystemSettings& system, bool toDevice);
    void WriteSettingsNow();
    profile::MacroStore& Macros();
    mouse::MousePage Page() { return mouse::MousePage(this); }

    profile::CMouseProfiledata profile_;
    bool profileBound_ = false;
    bool catalogueLoaded_ = false;
    std::vector<profile::KeyAssignmentPair> keys_;
    mouse::ButtonMap buttonMap_;
    mouse::DpiScale scale_;
    profile::MacroStore macros_;
    std::string macroFolder_;
    mouse::MousePreviewState previewState_;
    bool settingsPending_ = false;
    bool keysPending_ = false;
    bool macrosPending_ = false;
};

}  // namespace device
