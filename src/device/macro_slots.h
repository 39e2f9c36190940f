#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace device {

// The device macro slot of a macro a key or button names: macros take slots 0, 1, 2 ... in the
// order the key table first names them, and keys naming one macro share its slot. slots holds
// the macro numbers in slot order and grows by the macro when it is new.
inline uint8_t MacroSlotOf(std::vector<int>& slots, int macro) {
    auto slot = std::find(slots.begin(), slots.end(), macro);
    if (slot == slots.end()) slot = slots.insert(slots.end(), macro);
    return static_cast<uint8_t>(slot - slots.begin());
}

}  // namespace device
