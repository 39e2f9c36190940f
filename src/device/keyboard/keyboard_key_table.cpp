#include "device/keyboard/keyboard_key_table.h"

#include <algorithm>

#include "device/macro_slots.h"
#include "keys/assignment_tables.h"
#include "os/debug_output.h"

namespace device::keyboard {

namespace {

bool IsMacro(const keys::AssignmentCode& code) {
    return code.type == keys::assignment_type::kMacroMode ||
           code.type == keys::assignment_type::kMacroRepeat;
}

void Note(std::vector<std::string>* notes, const std::string& text) {
    os::DebugOutput("keyboard: " + text + "\n");
    if (notes) notes->push_back(text);
}

keys::AssignmentCode DefaultOf(const profile::KeyAssignmentPair& pair, int key) {
    // A profile without the default leaves the key its own factory entry rather than nothing.
    if (pair.defaultAssignment.code != keys::AssignmentCode{}) return pair.defaultAssignment.code;
    return keys::ProgramKeyTable[key];
}

}  // namespace

KeyboardKeyTableWrite BuildKeyboardKeyTable(std::span<const uint8_t> deviceTable,
                                            const KeyboardKeyMaps& maps,
                                            const std::vector<profile::KeyAssignmentPair>& keys,
                                            int macroCount, std::vector<std::string>* notes) {
    KeyboardKeyTableWrite out;
    out.table.assign(deviceTable.begin(), deviceTable.end());
    const int count = std::min<int>(kProgramKeyCount, static_cast<int>(keys.size()));
    for (int key = 0; key < count; ++key) {
        const size_t index = maps.DevicePosition(key);
        if (index == kUnmapped) continue;
        if (index * 3 + 3 > out.table.size()) {
            Note(notes, "key_" + std::to_string(key) + " sits at device key " +
                            std::to_string(index) + ", beyond the key table");
            continue;
        }
        keys::AssignmentCode code = keys[key].current.code;
        if (IsMacro(code)) {
            if (code.first < macroCount) {
                code.first = MacroSlotOf(out.macroSlots, code.first);
            } else {
                Note(notes, "key_" + std::to_string(key) + " names macro " +
                                std::to_string(code.first) + " of " + std::to_string(macroCount) +
                                "; its default is written");
                code = DefaultOf(keys[key], key);
            }
        }
        out.table[index * 3] = code.type;
        out.table[index * 3 + 1] = code.first;
        out.table[index * 3 + 2] = code.second;
    }
    return out;
}

bool ForgetMissingMacros(std::vector<profile::KeyAssignmentPair>& keys, int macroCount) {
    bool changed = false;
    for (size_t key = 0; key < keys.size(); ++key) {
        const keys::AssignmentCode code = keys[key].current.code;
        if (!IsMacro(code) || code.first < macroCount) continue;
        keys[key].current.code =
            DefaultOf(keys[key], static_cast<int>(std::min<size_t>(key, kProgramKeyCount - 1)));
        changed = true;
    }
    return changed;
}

}  // namespace device::keyboard
