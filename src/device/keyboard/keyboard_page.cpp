#include "device/keyboard/keyboard_page.h"

#include "device/keyboard/keyboard_settings_block.h"
#include "toolkit/controls/edit_ui.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/controls/slider_ui.h"

namespace device::keyboard {

namespace {

struct NameQuery {
    std::string_view name;
};

toolkit::CControlUI* MatchName(toolkit::CControlUI* control, void* data) {
    const auto* q = static_cast<NameQuery*>(data);
    return toolkit::EqualsNoCase(control->GetName(), q->name) ? control : nullptr;
}

template <class T>
T* Find(toolkit::CControlUI& page, std::string_view name) {
    return dynamic_cast<T*>(FindPageControl(page, name));
}

void Select(toolkit::CControlUI& page, std::string_view name, bool selected) {
    if (auto* option = Find<toolkit::COptionUI>(page, name)) option->Selected(selected, false);
}

}  // namespace

toolkit::CControlUI* FindPageControl(toolkit::CControlUI& page, std::string_view name) {
    NameQuery q{name};
    return page.FindControl(MatchName, &q, toolkit::UIFIND_ALL);
}

std::optional<std::string> PageLanguage::Find(std::string_view key) const {
    toolkit::CControlUI* label = FindPageControl(page_, "text_test");
    if (label == nullptr) return std::nullopt;
    label->SetText(std::string(key));
    std::string text = label->GetText();
    if (text.empty() || text == key) return std::nullopt;
    return text;
}

std::string RepeatDelayText(const keys::LanguageLookup& language, int option) {
    return language.Text("Repeat_Delay_Time") + std::to_string(RepeatDelayMs(option)) + "ms";
}

void ShowSystemSettings(toolkit::CControlUI& page, const profile::KeyboardSystemSettings& values) {
    if (auto* slider = Find<toolkit::CSliderUI>(page, kRepeatRateSlider))
        slider->SetValue(values.repeat);
    const int delay = RepeatDelayOption(values.repeatDelay);
    for (int n = 0; n < kRepeatDelayOptions; ++n)
        Select(page, std::string(kRepeatDelayCheck) + std::to_string(n), n == delay);
    const PageLanguage language(page);
    if (toolkit::CControlUI* label = FindPageControl(page, kRepeatDelayLabel))
        label->SetText(RepeatDelayText(language, delay));
    if (auto* field = Find<toolkit::CEditUI>(page, kRepeatTrialField))
        field->SetTipValue(language.Text("Repeat_input_text"));
    Select(page, kSixKeyOption, values.key6Flag != 0);
    Select(page, kWFlagOption, values.wFlag != 0);
    Select(page, kWinLockOption, values.winFlag != 0);
}

}  // namespace device::keyboard
