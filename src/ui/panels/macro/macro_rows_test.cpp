#include "ui/panels/macro/macro_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/messages.h"

namespace ui {
namespace {

using profile::MacroEvent;

// Scan codes (set 1) of the keys the cases type.
constexpr uint32_t kScanA = 0x1E;
constexpr uint32_t kScanX = 0x2D;
constexpr uint32_t kScanY = 0x15;
constexpr uint32_t kScanLCtrl = 0x1D;
// HID usages of A, X and Y.
constexpr int kUsageA = 0x04;
constexpr int kUsageX = 0x1B;
constexpr int kUsageY = 0x1C;

MacroEvent Key(int usage, bool down, int delay = 0) {
    return {.down = down, .button = usage, .type = kTypeKey, .delay = delay};
}

// Rows 1..5 as keys "1".."5" (usages 0x1E..0x22), delays 100 each.
std::vector<MacroEvent> FiveRows() {
    std::vector<MacroEvent> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Key(0x1E + i, true, 100));
    return rows;
}

TEST(MacroRows, RecordedGapsLandOnTheEarlierRow) {
    MacroRows rows;
    rows.BeginRecording(DelayMode::kRecorded, 1000);
    ASSERT_TRUE(rows.AddRecorded(RecordMode::kAppend, *KeyEventFor(true, kScanA, false), 1030));
    ASSERT_TRUE(rows.AddRecorded(RecordMode::kAppend, *KeyEventFor(false, kScanA, false), 1150));
    EXPECT_EQ(rows.Events(),
              (std::vector<MacroEvent>{Key(kUsageA, true, 120), Key(kUsageA, false, 0)}));
    EXPECT_EQ(rows.Selected(), 1);
}

TEST(MacroRows, RecordingBeforeTheSelectedRowKeepsTheStreamInOrder) {
    MacroRows rows;
    rows.Load(FiveRows());
    rows.Select(2);
    rows.BeginRecording(DelayMode::kNone, 0);
    for (const auto& [scan, down] : std::vector<std::pair<uint32_t, bool>>{
             {kScanX, true}, {kScanX, false}, {kScanY, true}, {kScanY, false}})
        ASSERT_TRUE(rows.AddRecorded(RecordMode::kBefore, *KeyEventFor(down, scan, false), 500));
    std::vector<MacroEvent> expected = FiveRows();
    expected[1].delay = 0;
    expected.insert(expected.begin() + 2, {Key(kUsageX, true), Key(kUsageX, false),
                                           Key(kUsageY, true), Key(kUsageY, false)});
    EXPECT_EQ(rows.Events(), expected);
    EXPECT_EQ(rows.Selected(), 6);  // row 3 still
}

TEST(MacroRows, RecordingAfterTheSelectedRowAndWithTheFixedDelay) {
    MacroRows rows;
    rows.Load(FiveRows());
    rows.Select(0);
    rows.SetFixedDelay(10);
    rows.BeginRecording(DelayMode::kFixed, 0);
    ASSERT_TRUE(rows.AddRecorded(RecordMode::kAfter, Key(kUsageX, true), 9999));
    ASSERT_TRUE(rows.AddRecorded(RecordMode::kAfter, Key(kUsageX, false), 99999));
    EXPECT_EQ(rows.Events()[0].delay, 10);
    EXPECT_EQ(rows.Events()[1], Key(kUsageX, true, 10));
    EXPECT_EQ(rows.Events()[2], Key(kUsageX, false, 10));
    EXPECT_EQ(rows.Events()[3], FiveRows()[1]);
    EXPECT_EQ(rows.Selected(), 2);
    // Without a selected row, before and after have no place to go.
    rows.Select(-1);
    EXPECT_FALSE(rows.AddRecorded(RecordMode::kAfter, Key(kUsageY, true), 0));
    EXPECT_FALSE(rows.AddRecorded(RecordMode::kBefore, Key(kUsageY, true), 0));
}

TEST(MacroRows, AFullListTakesNoRecordedEventButInsertsStill) {
    MacroRows rows;
    rows.SetEventLimit(90);
    rows.Load(std::vector<MacroEvent>(90, Key(kUsageA, true, 10)));
    rows.BeginRecording(DelayMode::kRecorded, 0);
    EXPECT_FALSE(rows.AddRecorded(RecordMode::kAppend, Key(kUsageX, true), 5));
    EXPECT_EQ(rows.Count(), 90);
    rows.InsertAfterSelection({.down = true, .button = 1, .type = kTypeMouseButton});
    EXPECT_EQ(rows.Count(), 91);
}

TEST(MacroRows, MouseRowsGoAfterTheSelectionOrAfterTheFirstRow) {
    MacroRows rows;
    rows.Load({Key(0x1E, true), Key(0x1F, true), Key(0x20, true)});
    for (const MacroEvent& e : MouseButtonRows("left_click")) rows.InsertAfterSelection(e);
    const MacroEvent down{.down = true, .button = 1, .type = kTypeMouseButton, .delay = 50};
    const MacroEvent up{.down = false, .button = 1, .type = kTypeMouseButton, .delay = 50};
    EXPECT_EQ(rows.Events(), (std::vector<MacroEvent>{Key(0x1E, true), down, up, Key(0x1F, true),
                                                      Key(0x20, true)}));
    EXPECT_EQ(rows.Selected(), 2);

    // An empty list takes the row first; the selection stays empty, so a click stays in order.
    MacroRows empty;
    for (const MacroEvent& e : MouseButtonRows("forward_click")) empty.InsertAfterSelection(e);
    ASSERT_EQ(empty.Count(), 2);
    EXPECT_TRUE(empty.Events()[0].down);
    EXPECT_EQ(empty.Events()[0].button, 16);
    EXPECT_FALSE(empty.Events()[1].down);
    EXPECT_TRUE(MouseButtonRows("left_double").empty());
    EXPECT_TRUE(MouseButtonRows("macro_action_edit").empty());
}

TEST(MacroRows, ReplacingKeepsDirectionAndDelay) {
    MacroRows rows;
    rows.Load({Key(kUsageA, false, 77)});
    EXPECT_FALSE(rows.ReplaceSelected(Key(kUsageX, true)));
    rows.Select(0);
    ASSERT_TRUE(rows.ReplaceSelected(*MouseEventFor(os::WM_RBUTTONDOWN, 0)));
    EXPECT_EQ(rows.Events()[0],
              (MacroEvent{.down = false, .button = 2, .type = kTypeMouseButton, .delay = 77}));
}

TEST(MacroRows, MovesKeepTheRowSelected) {
    MacroRows rows;
    rows.Load(FiveRows());
    EXPECT_FALSE(rows.MoveSelected(-1));  // nothing selected
    rows.Select(0);
    EXPECT_FALSE(rows.MoveSelected(-1));
    EXPECT_FALSE(rows.MoveSelectedToEnd(true));
    EXPECT_TRUE(rows.MoveSelected(1));
    EXPECT_EQ(rows.Selected(), 1);
    EXPECT_EQ(rows.Events()[1].button, 0x1E);
    EXPECT_TRUE(rows.MoveSelectedToEnd(false));
    EXPECT_EQ(rows.Selected(), 4);
    EXPECT_EQ(rows.Events()[4].button, 0x1E);
    EXPECT_EQ(rows.Events()[0].button, 0x1F);
    EXPECT_TRUE(rows.DeleteSelected());
    EXPECT_EQ(rows.Count(), 4);
    EXPECT_EQ(rows.Selected(), -1);
}

TEST(MacroRecordingFilters, AHeldKeyGivesOneDownRow) {
    KeyRepeatFilter f;
    EXPECT_TRUE(f.Pass(true, kScanA, false));
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(f.Pass(true, kScanA, false));
    // Another key in between makes the next A down count again.
    EXPECT_TRUE(f.Pass(true, kScanLCtrl, false));
    EXPECT_TRUE(f.Pass(true, kScanA, false));
    EXPECT_TRUE(f.Pass(false, kScanA, false));
    EXPECT_TRUE(f.Pass(true, kScanA, false));
    // Left and right Ctrl share the scan code; the extended flag tells them apart.
    EXPECT_TRUE(f.Pass(true, kScanLCtrl, false));
    EXPECT_TRUE(f.Pass(true, kScanLCtrl, true));

    MouseRepeatFilter m;
    const MacroEvent leftDown = *MouseEventFor(os::WM_LBUTTONDOWN, 0);
    EXPECT_TRUE(m.Pass(leftDown));
    EXPECT_FALSE(m.Pass(leftDown));
    EXPECT_TRUE(m.Pass(*MouseEventFor(os::WM_LBUTTONUP, 0)));
}

TEST(MacroRecordingFilters, KeysAndButtonsAsEvents) {
    EXPECT_EQ(*KeyEventFor(true, kScanA, false), Key(kUsageA, true));
    EXPECT_EQ(*KeyEventFor(false, kScanLCtrl, true),
              (MacroEvent{.down = false, .button = 0x10, .type = kTypeModifier}));
    EXPECT_FALSE(KeyEventFor(true, 0x7F, false));    // not in the key table
    EXPECT_FALSE(KeyEventFor(true, 0x1E00, false));  // no scan code of set 1
    struct Case {
        uint32_t message;
        uint32_t data;
        int button;  // 0: dropped
        bool down;
    };
    for (const Case& c : std::vector<Case>{{os::WM_LBUTTONDOWN, 0, 1, true},
                                           {os::WM_RBUTTONUP, 0, 2, false},
                                           {os::WM_MBUTTONDOWN, 0, 4, true},
                                           {os::WM_XBUTTONDOWN, 1u << 16, 8, true},
                                           {os::WM_XBUTTONUP, 2u << 16, 16, false},
                                           {os::WM_XBUTTONDOWN, 3u << 16, 0, true},
                                           {os::WM_KEYDOWN, 0, 0, true}}) {
        const auto e = MouseEventFor(c.message, c.data);
        if (c.button == 0) {
            EXPECT_FALSE(e) << c.message;
            continue;
        }
        ASSERT_TRUE(e) << c.message;
        EXPECT_EQ(e->button, c.button);
        EXPECT_EQ(e->down, c.down);
        EXPECT_EQ(e->type, kTypeMouseButton);
    }
}

TEST(MacroRowLooks, NamesAndStylesByKind) {
    struct Case {
        MacroEvent event;
        std::string_view name;
        std::string_view keyStyle;
        std::string_view actionStyle;
        std::string actionText;
    };
    for (const Case& c : std::vector<Case>{
             {Key(kUsageA, true), "keyboard_key_A", "macro_label_keyboard_style",
              "macro_label_down_style", ""},
             {{.down = false, .button = 0x02, .type = kTypeModifier},
              "keyboard_key_LShift",
              "macro_label_keyboard_style",
              "macro_label_up_style",
              ""},
             {{.down = true, .button = 8, .type = kTypeMouseButton},
              "mouse_key_back",
              "macro_label_mouse_style",
              "macro_label_down_style",
              ""},
             {{.down = true, .button = 25, .type = kTypeMoveX},
              "mouse_move_to_left_text",
              "macro_label_mouse_style",
              "macro_label_text_style",
              "25"},
             {{.down = false, .button = 7, .type = kTypeMoveY},
              "mouse_move_to_down_text",
              "macro_label_mouse_style",
              "macro_label_text_style",
              "7"},
             {{.down = true, .button = 3, .type = 2},
              "",
              "macro_label_mouse_style",
              "macro_label_down_style",
              ""},
         }) {
        const RowLook look = LookOf(c.event);
        EXPECT_EQ(look.nameKey, c.name);
        EXPECT_EQ(look.keyStyle, c.keyStyle);
        EXPECT_EQ(look.actionStyle, c.actionStyle);
        EXPECT_EQ(look.actionText, c.actionText);
    }
}

}  // namespace
}  // namespace ui
