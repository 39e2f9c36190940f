#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/macro_store.h"

namespace ui {

// The rows of the macro editor's action list and what recording and editing do to them, apart
// from the controls that show them. One row is one event of the macro, its delay the time to wait
// after it. The selection is a row index or -1.

// The recording modes of the input hook.
enum class RecordMode : int {
    kAppend = 4,   // at the end of the list
    kBefore = 8,   // before the row selected when the recording began
    kAfter = 16,   // after the row selected when the recording began
    kReplace = 32  // the key or button of the selected row
};

// Where a recorded row's delays come from.
enum class DelayMode : int {
    kRecorded = 1,  // the time between the events
    kFixed = 2,     // the fixed delay of "macro_fixed_time_edit"
    kNone = 3,      // 0
};

class MacroRows {
  public:
    static constexpr int kInitialFixedDelay = 50;

    const std::vector<profile::MacroEvent>& Events() const { return rows_; }
    int Count() const { return static_cast<int>(rows_.size()); }
    int Selected() const { return selected_; }
    // A selection outside the list clears it.
    void Select(int row);
    // New rows, nothing selected.
    void Load(std::vector<profile::MacroEvent> events);
    void SetDelay(int row, int delay);

    void SetEventLimit(int limit) { eventLimit_ = limit; }
    int EventLimit() const { return eventLimit_; }
    void SetFixedDelay(int delay) { fixedDelay_ = delay; }
    int FixedDelay() const { return fixedDelay_; }

    // ---- Recording ----
    // The recording's delay mode; the gap of the first event counts from nowMs.
    void BeginRecording(DelayMode mode, uint32_t nowMs);
    DelayMode delayMode() const { return delayMode_; }
    // Adds a recorded event in mode kAppend, kBefore or kAfter: dropped (false) when the list
    // holds as many rows as the event limit, and in kBefore and kAfter without a selected row.
    // The gap since the last event goes to the row before the new one; the new row waits 0 (the
    // fixed delay in kFixed, unless it is the first row). The selection moves so that the next
    // event lands after this one.
    bool AddRecorded(RecordMode mode, const profile::MacroEvent& event, uint32_t nowMs);
    // kReplace: the selected row takes the key or button (type and button) of the event and
    // keeps its direction and delay; false without a selection.
    bool ReplaceSelected(const profile::MacroEvent& event);

    // ---- Editing ----
    // Inserts a row after the selected row (after the first row without a selection, as the
    // first row in an empty list) waiting the fixed delay, then selects the row after the
    // selection's place (the new row, except in a list that was empty). The event limit is not
    // checked here: saving cuts the list.
    void InsertAfterSelection(const profile::MacroEvent& event);
    // Moves the selected row one place up or down, or to the first or last place; it stays
    // selected. False without a selection or when it is already there.
    bool MoveSelected(int step);
    bool MoveSelectedToEnd(bool top);
    // Removes the selected row; nothing is selected afterwards.
    bool DeleteSelected();
    void DeleteAll();

  private:
    void Insert(int at, const profile::MacroEvent& event);

    std::vector<profile::MacroEvent> rows_;
    int selected_ = -1;
    int eventLimit_ = profile::MacroStore::kDefaultEventLimit;
    int fixedDelay_ = kInitialFixedDelay;
    DelayMode delayMode_ = DelayMode::kRecorded;
    uint32_t lastTickMs_ = 0;
};

// The repeat filters of recording, one pair per recording mode, kept as long as the program runs.
// The keyboard's auto-repeat sends the held key's "down" again and again: only the first counts.
class KeyRepeatFilter {
  public:
    // True when the key event is to be recorded.
    bool Pass(bool down, uint32_t scanCode, bool extended);

  private:
    bool held_ = false;
    uint32_t scanCode_ = 0;
    bool extended_ = false;
};

// A mouse event equal to the last one that passed is dropped.
class MouseRepeatFilter {
  public:
    bool Pass(const profile::MacroEvent& event);

  private:
    std::optional<profile::MacroEvent> last_;
};

// The event of a key of the keyboard table (scan code, set 1, and extended flag): a key with a
// HID usage is type 10, a modifier type 9. Nothing for a key outside the table.
std::optional<profile::MacroEvent> KeyEventFor(bool down, uint32_t scanCode, bool extended);
// The event of a mouse button message (the hook's mouse messages): left, right and middle by
// the message, the extra buttons by the high word of mouseData (1 back, 2 forward). Nothing for
// other messages and other extra buttons.
std::optional<profile::MacroEvent> MouseEventFor(uint32_t message, uint32_t mouseData);
// A button row ("left_down" ... "back_click" of the row menu): the events it inserts, in order;
// empty for other names.
std::vector<profile::MacroEvent> MouseButtonRows(std::string_view menuName);

// How a row shows its event: the name (a language key; empty for types without a name), the
// label styles of the skin, and the action text (empty unless a pointer move shows its
// distance).
struct RowLook {
    std::string_view nameKey;
    std::string_view keyStyle;
    std::string_view actionStyle;
    std::string actionText;
    // The direction shown as a language key ("macro_action_down" / "macro_action_up"), empty
    // for pointer moves.
    std::string_view actionKey;
};
RowLook LookOf(const profile::MacroEvent& event);

// Pointer moves: kind 4 (down: left, up: right) and 5 (down: up, up: down).
inline constexpr int kTypeMouseButton = 1;
inline constexpr int kTypeMoveX = 4;
inline constexpr int kTypeMoveY = 5;
inline constexpr int kTypeModifier = 9;
inline constexpr int kTypeKey = 10;

}  // namespace ui
