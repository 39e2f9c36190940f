#pragma once

// The keyboard page's own controls, as the keyboard model fills and reads them: the system page
// (repeat rate and delay, the trial field, the lock and rollover flags) and the key labels. Texts
// of the current language come through the page's hidden "text_test" label.

#include <optional>
#include <string>
#include <string_view>

#include "keys/language_lookup.h"
#include "profile/profile_records.h"
#include "toolkit/control_ui.h"

namespace device::keyboard {

// The control of the page with that name (without regard to case); null when there is none.
toolkit::CControlUI* FindPageControl(toolkit::CControlUI& page, std::string_view name);

// The language's texts as the page's "text_test" label resolves them. A key the language does
// not know (the label gives it back unchanged) is not found.
class PageLanguage : public keys::LanguageLookup {
  public:
    explicit PageLanguage(toolkit::CControlUI& page) : page_(page) {}
    std::optional<std::string> Find(std::string_view key) const override;

  private:
    toolkit::CControlUI& page_;
};

// Puts the stored system values into the system page without notifications: the repeat rate
// slider, the repeat delay option with its time label, the three flags and the trial field's
// hint.
void ShowSystemSettings(toolkit::CControlUI& page, const profile::KeyboardSystemSettings& values);

// "Repeat_Delay_Time" followed by the delay of the option and "ms".
std::string RepeatDelayText(const keys::LanguageLookup& language, int option);

// Controls of the system page.
inline constexpr std::string_view kRepeatRateSlider = "repeat_rate_slider";
inline constexpr std::string_view kRepeatDelayCheck = "repeat_delay_check_";  // + 0..3
inline constexpr std::string_view kRepeatDelayLabel = "repeat_delay_time_label1";
inline constexpr std::string_view kRepeatTrialField = "repeat_input_richedit";
inline constexpr std::string_view kSixKeyOption = "6flag_option";
inline constexpr std::string_view kWFlagOption = "wflag_option";
inline constexpr std::string_view kWinLockOption = "winlockflag_option";
inline constexpr int kRepeatDelayOptions = 4;

}  // namespace device::keyboard
