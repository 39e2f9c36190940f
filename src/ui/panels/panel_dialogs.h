#pragma once

#include <string>
#include <string_view>

#include "toolkit/ui_types.h"

namespace toolkit {
class CControlUI;
}

namespace ui {

// What the panels of a device page ask of the application window: the program's message box,
// its open and save dialogs and the screen size the device settings are written with. The
// application installs its implementation once at start-up; until then (and in programs without
// one) questions are answered "no", notices go to the debug output and no file is chosen, so a
// panel never acts on an answer nobody gave.
class IPanelDialogs {
  public:
    // File kinds of the open and save dialogs.
    enum class FileKind { kProfile, kMacro, kShoot };

    virtual ~IPanelDialogs() = default;
    // A question with OK and Cancel; true for OK. textId is a language text id.
    virtual bool Ask(toolkit::HWND owner, int dpi, const std::string& textId) = 0;
    // A notice with OK only. With isTextId the text is a language text id, else shown as it is.
    virtual void Tell(toolkit::HWND owner, int dpi, const std::string& text, bool isTextId) = 0;
    // The path chosen in an open (or save) dialog; empty when the user cancelled.
    virtual std::string ChooseFile(toolkit::HWND owner, FileKind kind, bool save,
                                   const std::string& proposedName) = 0;
    // The primary screen's width and height.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
};

// A language text used as a format for one number: its first "%d" becomes the number. The text
// comes from a language file, so it is never handed to a printf-style formatter.
std::string FormatWithNumber(const std::string& format, int number);

// The installed implementation, or the one that answers "no" (never null). Set null to go back.
IPanelDialogs& PanelDialogs();
void SetPanelDialogs(IPanelDialogs* dialogs);

// The same, from a panel: the box belongs to the panel's window and takes its DPI. An empty text
// shows nothing.
bool AskFromPanel(const toolkit::CControlUI& panel, const std::string& textId);
void TellFromPanel(const toolkit::CControlUI& panel, std::string_view textId);

// Tells the user what a device's macro download (WriteMacros) answered: nothing after a write
// (0), "message_text_7" when it failed (-1), otherwise "message_text_16" with the number that did
// not fit.
// FIXME: WriteMacros answers a macro of more than 250 events (its event count, "message_text_26"
// with the count above 250) and an image larger than the device's memory (its size) with the same
// kind of number; the models need to say which limit was broken before the panels can name it.
// What a panel shows for WriteMacros' result: nothing for 0, "message_text_7" for -1; for an image
// the device refused, with capacityUnits the device's macro capacity number (128 bytes a unit):
// a result above the capacity is the image size ("message_text_16" with the events to remove),
// any other the event count of a macro over the limit ("message_text_26" with the events over
// 250).
void TellMacroWriteResult(const toolkit::CControlUI& panel, int result, int capacityUnits);

}  // namespace ui
