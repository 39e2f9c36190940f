#include "ui/panels/macro/macro_rows.h"

#include <algorithm>
#include <array>

#include "keys/assignment_catalogue.h"
#include "keys/assignment_tables.h"
#include "os/messages.h"

namespace ui {

namespace {

using profile::MacroEvent;
using profile::MacroStore;

// The mouse entries a macro row can name: the five buttons by their bit, the four pointer moves
// by their type byte (kind, with bit 7 for "down").
struct MouseRowName {
    int type;
    int button;  // the button bit; 0 for a move
    bool down;   // moves only
    std::string_view nameKey;
};
constexpr std::array<MouseRowName, 9> kMouseRowNames = {{
    {kTypeMouseButton, 1, false, "mouse_key_left"},
    {kTypeMouseButton, 2, false, "mouse_key_right"},
    {kTypeMouseButton, 4, false, "mouse_key_middle"},
    {kTypeMouseButton, 8, false, "mouse_key_back"},
    {kTypeMouseButton, 16, false, "mouse_key_forward"},
    {kTypeMoveX, 0, true, "mouse_move_to_left_text"},
    {kTypeMoveX, 0, false, "mouse_move_to_right_text"},
    {kTypeMoveY, 0, true, "mouse_move_to_up_text"},
    {kTypeMoveY, 0, false, "mouse_move_to_down_text"},
}};

// The row menu's button entries: name prefix and button bit.
struct MenuButton {
    std::string_view prefix;
    int bit;
};
constexpr std::array<MenuButton, 5> kMenuButtons = {{
    {"left_", 1},
    {"right_", 2},
    {"middle_", 4},
    {"forward_", 16},
    {"back_", 8},
}};

}  // namespace

// ---- Rows ----

void MacroRows::Select(int row) {
    selected_ = row >= 0 && row < Count() ? row : -1;
}

void MacroRows::Load(std::vector<MacroEvent> events) {
    rows_ = std::move(events);
    selected_ = -1;
}

void MacroRows::SetDelay(int row, int delay) {
    if (row >= 0 && row < Count()) rows_[row].delay = std::clamp(delay, 0, MacroStore::kMaxDelay);
}

void MacroRows::Insert(int at, const MacroEvent& event) {
    rows_.insert(rows_.begin() + std::clamp(at, 0, Count()), event);
}

// ---- Recording ----

void MacroRows::BeginRecording(DelayMode mode, uint32_t nowMs) {
    delayMode_ = mode;
    lastTickMs_ = nowMs;
}

bool MacroRows::AddRecorded(RecordMode mode, const MacroEvent& recorded, uint32_t nowMs) {
    if (Count() >= eventLimit_) return false;
    int at = Count();
    if (mode != RecordMode::kAppend) {
        if (selected_ < 0) return false;
        at = mode == RecordMode::kBefore ? selected_ : selected_ + 1;
    }
    int gap = 0;
    switch (delayMode_) {
        case DelayMode::kFixed:
            gap = fixedDelay_;
            break;
        case DelayMode::kNone:
            break;
        case DelayMode::kRecorded:
            // The tick count wraps after 49 days; unsigned subtraction still gives the gap.
            gap = static_cast<int>(std::min<uint32_t>(nowMs - lastTickMs_, MacroStore::kMaxDelay));
            lastTickMs_ = nowMs;
            break;
    }
    MacroEvent event = recorded;
    event.delay = at > 0 && delayMode_ == DelayMode::kFixed ? fixedDelay_ : 0;
    Insert(at, event);
    // The time up to this event is waited after the row before it.
    if (at > 0) rows_[at - 1].delay = gap;
    // kBefore keeps the row the recording began at selected, now one further down.
    selected_ = mode == RecordMode::kAppend ? Count() - 1 : at + (mode == RecordMode::kBefore);
    return true;
}

bool MacroRows::ReplaceSelected(const MacroEvent& event) {
    if (selected_ < 0) return false;
    rows_[selected_].type = event.type;
    rows_[selected_].button = event.button;
    return true;
}

// ---- Editing ----

void MacroRows::InsertAfterSelection(const MacroEvent& inserted) {
    const int place = selected_ >= 0 ? selected_ : 0;
    MacroEvent event = inserted;
    event.delay = fixedDelay_;
    Insert(rows_.empty() ? 0 : place + 1, event);
    if (place + 1 < Count()) selected_ = place + 1;
}

bool MacroRows::MoveSelected(int step) {
    const int to = selected_ + step;
    if (selected_ < 0 || to < 0 || to >= Count()) return false;
    std::swap(rows_[selected_], rows_[to]);
    selected_ = to;
    return true;
}

bool MacroRows::MoveSelectedToEnd(bool top) {
    const int to = top ? 0 : Count() - 1;
    if (selected_ < 0 || selected_ == to) return false;
    const MacroEvent moved = rows_[selected_];
    rows_.erase(rows_.begin() + selected_);
    Insert(to, moved);
    selected_ = to;
    return true;
}

bool MacroRows::DeleteSelected() {
    if (selected_ < 0) return false;
    rows_.erase(rows_.begin() + selected_);
    selected_ = -1;
    return true;
}

void MacroRows::DeleteAll() {
    rows_.clear();
    selected_ = -1;
}

// ---- Repeat filters ----

bool KeyRepeatFilter::Pass(bool down, uint32_t scanCode, bool extended) {
    const bool same = held_ && scanCode_ == scanCode && extended_ == extended;
    if (down) {
        if (same) return false;
        held_ = true;
        scanCode_ = scanCode;
        extended_ = extended;
    } else if (same) {
        held_ = false;
    }
    return true;
}

bool MouseRepeatFilter::Pass(const MacroEvent& event) {
    if (last_ && *last_ == event) return false;
    last_ = event;
    return true;
}

// ---- Events of keys and buttons ----

std::optional<MacroEvent> KeyEventFor(bool down, uint32_t scanCode, bool extended) {
    if (scanCode > 0xFF) return std::nullopt;
    const std::optional<size_t> at =
        keys::EntryForScanCode(static_cast<uint8_t>(scanCode), extended);
    if (!at) return std::nullopt;
    const keys::AssignmentCode code = keys::KeyboardKeyTable[*at].code;
    if (code.second != 0) return MacroEvent{.down = down, .button = code.second, .type = kTypeKey};
    if (code.first != 0)
        return MacroEvent{.down = down, .button = code.first, .type = kTypeModifier};
    return std::nullopt;
}

std::optional<MacroEvent> MouseEventFor(uint32_t message, uint32_t mouseData) {
    auto button = [](int bit, bool down) {
        return MacroEvent{.down = down, .button = bit, .type = kTypeMouseButton};
    };
    switch (message) {
        case os::WM_LBUTTONDOWN:
        case os::WM_LBUTTONUP:
            return button(1, message == os::WM_LBUTTONDOWN);
        case os::WM_RBUTTONDOWN:
        case os::WM_RBUTTONUP:
            return button(2, message == os::WM_RBUTTONDOWN);
        case os::WM_MBUTTONDOWN:
        case os::WM_MBUTTONUP:
            return button(4, message == os::WM_MBUTTONDOWN);
        case os::WM_XBUTTONDOWN:
        case os::WM_XBUTTONUP: {
            const uint32_t which = mouseData >> 16;
            if (which != 1 && which != 2) return std::nullopt;
            return button(which == 2 ? 16 : 8, message == os::WM_XBUTTONDOWN);
        }
        default:
            return std::nullopt;
    }
}

std::vector<MacroEvent> MouseButtonRows(std::string_view menuName) {
    for (const MenuButton& b : kMenuButtons) {
        if (!menuName.starts_with(b.prefix)) continue;
        const std::string_view what = menuName.substr(b.prefix.size());
        const MacroEvent down{.down = true, .button = b.bit, .type = kTypeMouseButton};
        MacroEvent up = down;
        up.down = false;
        if (what == "down") return {down};
        if (what == "up") return {up};
        if (what == "click") return {down, up};
        return {};
    }
    return {};
}

// ---- Looks ----

RowLook LookOf(const MacroEvent& event) {
    RowLook look;
    look.actionStyle = event.down ? "macro_label_down_style" : "macro_label_up_style";
    look.actionKey = event.down ? "macro_action_down" : "macro_action_up";
    if (event.type == kTypeKey || event.type == kTypeModifier) {
        look.keyStyle = "macro_label_keyboard_style";
        const bool modifier = event.type == kTypeModifier;
        // Plain keys: the first keyboard-category entry after the modifiers with that usage.
        const size_t first = modifier ? 0 : keys::kKeyboardModifierCount;
        const size_t end = modifier ? keys::kKeyboardModifierCount : keys::KeyboardKeyTable.size();
        for (size_t i = first; i < end; ++i) {
            const keys::AssignmentCode c = keys::KeyboardKeyTable[i].code;
            const bool match = modifier ? c.first == event.button
                                        : c.type == keys::assignment_type::kKeyboardKey &&
                                              c.first == 0 && c.second == event.button;
            if (match) {
                look.nameKey = keys::KeyboardKeyTable[i].name_key;
                break;
            }
        }
        return look;
    }
    look.keyStyle = "macro_label_mouse_style";
    const bool move = event.type == kTypeMoveX || event.type == kTypeMoveY;
    if (move) {
        look.actionStyle = "macro_label_text_style";
        look.actionKey = {};
        look.actionText = std::to_string(event.button);
    }
    for (const MouseRowName& n : kMouseRowNames) {
        if (n.type != event.type) continue;
        if (move ? n.down == event.down : n.button == event.button) {
            look.nameKey = n.nameKey;
            break;
        }
    }
    return look;
}

}  // namespace ui
