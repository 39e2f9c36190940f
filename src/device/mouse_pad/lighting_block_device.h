#pragma once

#include <memory>
#include <string>

#include "device/mouse_pad/pad_preview.h"
#include "device/mouse_pad/pad_settings_block.h"
#include "device/quendal_usb_device.h"
#include "profile/basic_profiledata.h"

namespace device {

// What the mouse pad and the headset share: their only device settings are one lighting block
// (pad_settings_block.h), their page is the LED picture with the lighting and profile panels, and
// their preview runs the pad's wave and ripples for modes 0, 6 and 7.
//
// The lighting lives in three places kept in step: the block on the device, the model's copy of
// it (and the lighting record), and the profile document. Applying a profile fills the record
// and the copy from the profile; a change in the lighting panel goes record -> profile (saved) ->
// copy -> device; a read of the device goes copy -> record -> profile (saved) -> page.
class CLightingBlockDevice : public CQuendalUSBDevice {
  public:
    // Sent to the main window after a read of the device, with the active index.
    static constexpr uint32_t kActiveIndexMessage = 0xD00;
    // The light library beside the profiles: the light control's name and ".config".
    static constexpr const char* kLightLibraryExtension = ".config";
    static constexpr int kMaxLevel = LightingBlock::kMaxLevel;

    explicit CLightingBlockDevice(std::unique_ptr<profile::CBasicProfiledata> profile);
    ~CLightingBlockDevice() override;

    int LoadLightingFromProfile() override;
    void OnConnected() override;
    void SyncFromDevice() override;
    void RefreshPowerStatus() override;
    int LoadProfile() override;
    void RefreshPage() override;
    void ReloadProfile() override;
    // Writes the model's block, with the lighting record's fields in it, at profileSlot x 64;
    // the other arguments mean nothing to these devices. Returns the channel's result (0 with
    // the channel closed).
    int WriteDeviceSettings(int profileSlot, int activeValue, int flagA, int flagB,
                            int flagC) override;
    void LoadLightingCatalogue() override;
    void BindProfileFiles() override;
    std::string GetProfileName() override;
    void SaveProfile() override;
    void SetLightVariant(int variant) override;
    // Also writes the record into the profile document (saving is SaveProfile's).
    void SetLightingRecord(const profile::LightingRecord& record) override;
    bool BuildPage() override;

    const LightingBlock& lightingBlock() const { return block_; }
    profile::CBasicProfiledata& profileDocument() { return *profile_; }

  protected:
    PreviewStep PreviewStepFor(int modeIndex) const override;
    void RunDevicePreviewStep(int which) override;
    // The first reads of a connection: the catalogue, the device information, the profile.
    void ConnectLighting();

    std::unique_ptr<profile::CBasicProfiledata> profile_;

  private:
    ModeCodes modeCodes() const { return lightModeValues_; }
    // The profile the page shows: the one the profile panel chose, else the list's selection.
    std::string CurrentProfileId() const;

    LightingBlock block_;
    bool catalogueLoaded_ = false;
    // Touched only by the preview steps (one at a time, on the preview thread).
    PadPreviewState previewState_;
};

}  // namespace device
