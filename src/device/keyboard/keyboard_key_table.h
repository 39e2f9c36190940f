#pragma once

// The key table the keyboard model writes: the table read from the keyboard with every placed
// program key's assignment in it, and the macros those assignments name packed into the
// keyboard's macro slots.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/keyboard/keyboard_key_maps.h"
#include "profile/profile_records.h"

namespace device::keyboard {

struct KeyboardKeyTableWrite {
    std::vector<uint8_t> table;   // the keyboard's table with the keys' assignments in it
    std::vector<int> macroSlots;  // macro numbers in device slot order: slot 0 first
};

// keys[i] is program key i's pair (the profile's key list). Keys without a device position are
// skipped, as are positions beyond deviceTable. A macro assignment (types 0x70, 0x71) names its
// macro by device slot: macros take slots 0, 1, 2 ... in the order the keys first name them, and
// keys naming one macro share its slot. A macro number not below macroCount has no macro behind
// it: the key gets its default assignment back (the program key's own default when the profile
// has none), noted.
KeyboardKeyTableWrite BuildKeyboardKeyTable(std::span<const uint8_t> deviceTable,
                                            const KeyboardKeyMaps& maps,
                                            const std::vector<profile::KeyAssignmentPair>& keys,
                                            int macroCount,
                                            std::vector<std::string>* notes = nullptr);

// The same list with every macro reference to a macro number not below macroCount replaced by
// the key's default assignment. True when something changed.
bool ForgetMissingMacros(std::vector<profile::KeyAssignmentPair>& keys, int macroCount);

}  // namespace device::keyboard
