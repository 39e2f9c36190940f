#pragma once

namespace ui {

// What a macro recording needs of the window that owns the desktop's input hook: the hook in a
// recording mode, and the window's other parts (the device selector, the profile and key-set
// panels) locked while it runs. The application's main window installs itself at start-up;
// without a host no recording starts.
class IMacroRecordingHost {
  public:
    virtual ~IMacroRecordingHost() = default;
    // Takes the desktop's keys and buttons in hook mode (4, 8, 16 or 32), reporting to the
    // window, and locks the window's other parts. False when the keys cannot be taken; nothing
    // is locked then.
    virtual bool BeginMacroCapture(int hookMode) = 0;
    // Gives the keys back and unlocks the window.
    virtual void EndMacroCapture() = 0;
};

// The installed host, or null.
IMacroRecordingHost* MacroRecordingHost();
void SetMacroRecordingHost(IMacroRecordingHost* host);

}  // namespace ui
