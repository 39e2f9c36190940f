#pragma once

// The mouse page's own controls, as the model reads and sets them: the DPI stages (slider,
// DPI edit, the precise pair "tilmo_DPI_slider_" / "tilmo_DPI_edit_", the enable and select
// checks, the stage's row and colour), the report-rate options, the pointer values and the combo
// lists of the sleep timers, debounce and logo mode. Setting a control from here never echoes a
// notification back into the model.
//
// Page rules kept here: an enabled stage has its row enabled and its check on; the one stage left
// enabled has its check disabled, so that it cannot be switched off; only the active stage's
// select check is on, and its slider takes the active look; a report-rate stage outside 0..4
// shows option 0. A combo shows the item whose user data is the value (none when no item has it).

#include <optional>
#include <string>
#include <vector>

#include "device/mouse/dpi_scale.h"
#include "device/quendal_usb_device.h"
#include "profile/profile_records.h"
#include "toolkit/control_ui.h"

namespace device::mouse {

// The combo of each setting list.
const char* SettingComboName(CQuendalUSBDevice::SettingList list);

class MousePage {
  public:
    explicit MousePage(toolkit::CControlUI* root) : root_(root) {}

    // The sliders' and edits' ranges: positions 0..127, DPI up to 12800.
    void SetDpiRanges();
    // Every stage, the active one and the rules above.
    void ShowStages(const std::vector<profile::DpiStage>& stages, int active,
                    const DpiScale& scale);
    // The DPI of position in the stage's edits (while its slider is dragged).
    void ShowStagePosition(int stage, int position, const DpiScale& scale);
    // The slider's current position; nothing without the slider.
    std::optional<int> StageSliderValue(int stage) const;
    void ShowReportRate(int stage);
    void ShowPointer(const profile::MouseSystemSettings& system);
    void ShowSettings(const profile::MouseSystemSettings& system);
    // The value behind item index of the list's combo; nothing for an item that is not there or
    // whose user data is no number.
    std::optional<int> SettingValueAt(CQuendalUSBDevice::SettingList list, int index) const;
    // Page n of the DPI settings' sub-pages.
    void ShowSubPage(int n);
    void HideHint();

    toolkit::CControlUI* Find(const std::string& name) const;

  private:
    toolkit::CControlUI* root_;
};

// The value of a list in the mouse's twelve values.
uint16_t& SettingField(profile::MouseSystemSettings& system, CQuendalUSBDevice::SettingList list);

}  // namespace device::mouse
