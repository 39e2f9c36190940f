#pragma once

// The two memory images the mouse takes besides its settings: the macros its buttons name, read
// from the device's macro store, and the four shoot (recoil) presets, read from their files.
// Nothing here talks to the device; the model sends what these build.

#include <string>
#include <vector>

#include "device/command_frame.h"
#include "device/memory_image.h"
#include "profile/macro_store.h"

namespace device::mouse {

// The identifiers of the macros in device slot order, from the macro numbers in slot order (as
// BuildKeyTable hands them out). A number the store does not hold is left out, logged.
std::vector<std::string> MacroIdsOfSlots(const profile::MacroStore& store,
                                         const std::vector<int>& slots);

// The macro image of the macros named by identifier, slot 0 first, within the event limit per
// macro and the device's capacity (information block byte 6). An identifier the store does not
// list gives an empty macro (logged): the slots after it keep their places.
MemoryImage MacroImage(const profile::MacroStore& store, const std::vector<std::string>& ids,
                       const DeviceInfoBlock& info);


// The shoot image: presets 0..3 from "ShootData_" n ".Shoot" in userFolder, or, where the user has
// none (or it cannot be read), the factory copy of the same name in defaultFolder; a preset
// found in neither is empty (logged). Folders end with '/'.
MemoryImage ShootImage(const std::string& userFolder, const std::string& defaultFolder);

}  // namespace device::mouse
