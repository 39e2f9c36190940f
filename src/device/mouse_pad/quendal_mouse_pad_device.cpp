#include "device/mouse_pad/quendal_mouse_pad_device.h"

#include "hid/supported_device.h"

namespace device {

CQuendalMousePadDevice::CQuendalMousePadDevice()
    : CLightingBlockDevice(std::make_unique<profile::CBasicProfiledata>()) {
    SetDeviceKind(hid::kKindMousePad);
}

CQuendalMousePadDevice::~CQuendalMousePadDevice() {
    // The threads work on this object: they end before its members go.
    StopThreads();
}

std::string_view CQuendalMousePadDevice::GetClass() const {
    return "QuendalMousePadDevice";
}

void CQuendalMousePadDevice::OnConnected() {
    CLightingBlockDevice::OnConnected();
    RefreshPowerStatus();
}

void CQuendalMousePadDevice::SyncFromDevice() {
    CLightingBlockDevice::SyncFromDevice();
    RefreshPowerStatus();
}

}  // namespace device
