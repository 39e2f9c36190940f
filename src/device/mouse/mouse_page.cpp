#include "device/mouse/mouse_page.h"

#include <algorithm>
#include <charconv>

#include "device/mouse/mouse_profile_settings.h"
#include "device/mouse/mouse_settings_block.h"
#include "toolkit/controls/combo_ui.h"
#include "toolkit/controls/edit_ui.h"
#include "toolkit/controls/option_ui.h"
#include "toolkit/controls/slider_ui.h"
#include "toolkit/controls/tab_layout_ui.h"

namespace device::mouse {

namespace {

using List = CQuendalUSBDevice::SettingList;

constexpr int kMaxShownDpi = 12800;
constexpr const char* kActiveRail = "file='Control/SliderBar_BK1.png' corner='4,0,4,0'";
constexpr const char* kActiveThumb = "file='Control/SliderBar1_Thumb.png'";
constexpr const char* kOtherThumb = "file='Control/SliderBar2_Thumb.png'";
constexpr const char* kOtherRail = "file='light/slider_rail.png' corner='4,0,4,0'";

std::string Indexed(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

struct NameQuery {
    const std::string* name;
};

toolkit::CControlUI* MatchName(toolkit::CControlUI* control, void* data) {
    return toolkit::EqualsNoCase(control->GetName(), *static_cast<NameQuery*>(data)->name)
               ? control
               : nullptr;
}

uint32_t Argb(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

}  // namespace

const char* SettingComboName(List list) {
    switch (list) {
        case List::kBleSleep1:
            return "ble_sleep1_combo";
        case List::kBleSleep2:
            return "ble_sleep2_combo";
        case List::kDeviceSleep1:
            return "device_sleep1_combo";
        case List::kDeviceSleep2:
            return "device_sleep2_combo";
        case List::kLogoLedMode:
            return "logo_led_mode_combo";
        case List::kAntiShakeTime:
            return "Anti_Shake_combo_timeSelect";
    }
    return "";
}

uint16_t& SettingField(profile::MouseSystemSettings& s, List list) {
    switch (list) {
        case List::kBleSleep1:
            return s.bleSleep1;
        case List::kBleSleep2:
            return s.bleSleep2;
        case List::kDeviceSleep1:
            return s.deviceSleep1;
        case List::kDeviceSleep2:
            return s.deviceSleep2;
        case List::kLogoLedMode:
            return s.logoLedMode;
        case List::kAntiShakeTime:
            break;
    }
    return s.antiShakeTime;
}

toolkit::CControlUI* MousePage::Find(const std::string& name) const {
    if (root_ == nullptr) return nullptr;
    NameQuery q{&name};
    return root_->FindControl(MatchName, &q, toolkit::UIFIND_ALL);
}

void MousePage::SetDpiRanges() {
    for (int n = 0; n < kDpiStageCount; ++n) {
        if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(Find(Indexed("DPI_slider_", n)))) {
            slider->SetMinValue(0);
            slider->SetMaxValue(kMaxEncodedDpi);
        }
        if (auto* slider =
                dynamic_cast<toolkit::CSliderUI*>(Find(Indexed("tilmo_DPI_slider_", n)))) {
            slider->SetMinValue(0);
            slider->SetMaxValue(kMaxShownDpi);
        }
        for (const char* prefix : {"DPI_edit_", "tilmo_DPI_edit_"}) {
            if (auto* edit = dynamic_cast<toolkit::CEditUI*>(Find(Indexed(prefix, n)))) {
                edit->SetNumberOnly(true);
                edit->SetMaxChar(5);
            }
        }
    }
}

void MousePage::ShowStagePosition(int stage, int position, const DpiScale& scale) {
    const int dpi = scale.ToDpi(position);
    if (toolkit::CControlUI* edit = Find(Indexed("DPI_edit_", stage)))
        edit->SetText(std::to_string(dpi));
    if (toolkit::CControlUI* edit = Find(Indexed("tilmo_DPI_edit_", stage)))
        edit->SetText(std::to_string(dpi));
    if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(Find(Indexed("tilmo_DPI_slider_", stage))))
        slider->SetValue(std::clamp(dpi, 0, kMaxShownDpi));
}

std::optional<int> MousePage::StageSliderValue(int stage) const {
    if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(Find(Indexed("DPI_slider_", stage))))
        return slider->GetValue();
    return std::nullopt;
}

void MousePage::ShowStages(const std::vector<profile::DpiStage>& stages, int active,
                           const DpiScale& scale) {
    const int sole = SoleEnabledStage(stages);
    for (int n = 0; n < kDpiStageCount; ++n) {
        const profile::DpiStage stage = static_cast<size_t>(n) < stages.size()
                                            ? stages[static_cast<size_t>(n)]
                                            : profile::DpiStage{};
        const bool enabled = stage.enabled != 0;
        const int position = StageSliderPosition(stage);
        if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(Find(Indexed("DPI_slider_", n)))) {
            slider->SetValue(position);
            slider->SetBkImage(n == active ? kActiveRail : kOtherRail);
            const char* thumb = n == active ? kActiveThumb : kOtherThumb;
            slider->SetThumbImage(thumb);
            slider->SetThumbHotImage(thumb);
            slider->SetThumbPushedImage(thumb);
        }
        ShowStagePosition(n, position, scale);
        if (toolkit::CControlUI* row = Find(Indexed("DPI_layout_", n))) row->SetEnabled(enabled);
        if (auto* check =
                dynamic_cast<toolkit::COptionUI*>(Find(Indexed("DPI_enable_check_", n)))) {
            check->Selected(enabled, false);
            check->SetEnabled(n != sole);
        }
        if (auto* check =
                dynamic_cast<toolkit::COptionUI*>(Find(Indexed("DPI_select_check_", n)))) {
            check->Selected(n == active, false);
            check->SetEnabled(enabled);
        }
        if (toolkit::CControlUI* colour = Find(Indexed("DPI_color_option_", n)))
            colour->SetBkColor(Argb(stage.red, stage.green, stage.blue));
    }
}

void MousePage::ShowReportRate(int stage) {
    const int option = ReportRateOption(stage);
    for (int n = 0; n < kReportRateStageCount; ++n) {
        if (auto* o = dynamic_cast<toolkit::COptionUI*>(Find(Indexed("polling_rate_option_", n))))
            o->Selected(n == option, false);
    }
}

void MousePage::ShowPointer(const profile::MouseSystemSettings& s) {
    const std::pair<const char*, int> sliders[] = {{"double_click_slider", s.doubleClickTime},
                                                   {"pointer_speed_slider", s.mouseSpeed},
                                                   {"scroll_speed_slider", s.wheelScrollLines}};
    for (auto [name, value] : sliders) {
        if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(Find(name)))
            slider->SetValue(std::clamp(value, slider->GetMinValue(), slider->GetMaxValue()));
    }
    if (auto* check = dynamic_cast<toolkit::COptionUI*>(Find("pointer_precision_check")))
        check->Selected(s.pointerPrecision != 0, false);
    if (auto* check = dynamic_cast<toolkit::COptionUI*>(Find("scrolls_page_check")))
        check->Selected(s.scrollPage != 0, false);
}

void MousePage::ShowSettings(const profile::MouseSystemSettings& system) {
    profile::MouseSystemSettings s = system;
    for (List list : {List::kBleSleep1, List::kBleSleep2, List::kDeviceSleep1, List::kDeviceSleep2,
                      List::kLogoLedMode, List::kAntiShakeTime}) {
        auto* combo = dynamic_cast<toolkit::CComboUI*>(Find(SettingComboName(list)));
        if (combo == nullptr) continue;
        const std::string value = std::to_string(SettingField(s, list));
        int found = -1;
        for (int i = 0; i < combo->GetCount() && found < 0; ++i) {
            const toolkit::CControlUI* item = combo->GetItemAt(i);
            if (item != nullptr && item->GetUserData() == value) found = i;
        }
        combo->SelectItem(found, false, false);
    }
}

std::optional<int> MousePage::SettingValueAt(List list, int index) const {
    auto* combo = dynamic_cast<toolkit::CComboUI*>(Find(SettingComboName(list)));
    if (combo == nullptr || index < 0 || index >= combo->GetCount()) return std::nullopt;
    const toolkit::CControlUI* item = combo->GetItemAt(index);
    if (item == nullptr) return std::nullopt;
    const std::string& data = item->GetUserData();
    int value = 0;
    const auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), value);
    if (ec != std::errc() || end != data.data() + data.size() || value < 0 || value > 0xFF)
        return std::nullopt;
    return value;
}

void MousePage::ShowSubPage(int n) {
    if (auto* pages = dynamic_cast<toolkit::CTabLayoutUI*>(Find("mouse_device_seting_layout")))
        pages->SelectItem(n);
    for (int i = 0;; ++i) {
        auto* o =
            dynamic_cast<toolkit::COptionUI*>(Find(Indexed("mouse_device_seting_option_", i)));
        if (o == nullptr) break;
        o->Selected(i == n, false);
    }
}

void MousePage::HideHint() {
    if (toolkit::CControlUI* hint = Find("device_tishi_info")) hint->SetVisible(false);
}

}  // namespace device::mouse
