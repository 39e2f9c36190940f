#pragma once

#include <cstdint>

namespace device {

// What a device page needs of an LED button: the lit look drawn over its picture. The key button
// control of the page implements it; the device model only ever sets the three values, and the
// page repaints when the device bar redraws it: then only the buttons whose light changed.
class ILightOverlay {
  public:
    virtual ~ILightOverlay() = default;
    // colour 0x00RRGGBB, level 0..255. Stores the values; nothing is repainted here.
    virtual void SetLightOverlay(uint32_t colour, int level, bool visible) = 0;
    // Repaints the button's place when its light changed since the last call; true when it did.
    virtual bool RepaintChangedLight() { return false; }
};

}  // namespace device
