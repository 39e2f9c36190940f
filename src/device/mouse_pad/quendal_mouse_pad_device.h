#pragma once

#include "device/mouse_pad/lighting_block_device.h"

namespace device {

// The illuminated mouse pad's model and page: its lighting block, its preview (the wave and the
// two ripples of pad_preview.h) and its power status with the paired phone.
class CQuendalMousePadDevice : public CLightingBlockDevice {
  public:
    CQuendalMousePadDevice();
    ~CQuendalMousePadDevice() override;

    std::string_view GetClass() const override;
    // Besides the lighting: the power status once, so that the device bar shows the paired phone
    // (the pad reports no battery, so the bar does not read it again on its own).
    void OnConnected() override;
    // A re-read the pad asked for also brings a phone paired meanwhile.
    void SyncFromDevice() override;
};

}  // namespace device
