#pragma once

#include <string>
#include <vector>

#include "profile/profile_records.h"

namespace device {

// What a keyboard or mouse model asks of its page's key assignment panel: show a key's
// assignment, fill the macro list, set the device kind, offer or withdraw the system functions,
// close the panel, and mark whether changes wait for the save to the device.
class IKeySetView {
  public:
    virtual ~IKeySetView() = default;
    // The selected key's current and default assignment; the panel shows the current one.
    virtual void SetKeyPair(const profile::KeyAssignmentPair& pair) = 0;
    // The device's macros in macro-list order; no macro is selected afterwards.
    virtual void SetMacroList(const std::vector<std::string>& names) = 0;
    virtual void RenameMacroItem(int index, const std::string& name) = 0;
    virtual void RemoveMacroItem(int index) = 0;
    // Keyboards (1, 9) have no DPI functions and no shoot presets.
    virtual void SetPanelDeviceKind(int kind) = 0;
    // The function-list entry of the system functions (power, sleep, wake up).
    virtual void ShowSystemItem(bool shown) = 0;
    // Hidden, the panel shows nothing until a key is selected again.
    virtual void SetPanelShown(bool shown) = 0;
    // The apply, cancel and save-to-device buttons: enabled while changes wait for the save.
    virtual void SetButtonsEnabled(bool enabled) = 0;
    // True while the panel's key field captures the desktop's keys.
    virtual bool IsCapturing() const = 0;
    // Ends a key capture the panel started (the page goes out of sight or the device goes).
    virtual void EndCapture() = 0;
};

}  // namespace device
