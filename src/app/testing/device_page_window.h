#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/dispatch/control_factory.h"
#include "toolkit/driver_window.h"
#include "toolkit/resource_manager.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"

namespace app::testing {

// A device page (its skin file) in a window of the main window's page size, its custom classes
// created as the main window's control factory creates them and its root, the device model, by
// makeModel. Null when the page cannot be built; error then says why.
inline std::unique_ptr<toolkit::DriverWindow> OpenDevicePage(
    toolkit::HWND owner, const std::string& file, std::function<toolkit::CControlUI*()> makeModel,
    std::string& error) {
    const std::string skin =
        "<Window size=\"1000,466\"><VerticalLayout name=\"root\" bkcolor=\"#FF15171B\" "
        "inset=\"18,14,18,14\"><Include source=\"" +
        file + "\"/></VerticalLayout></Window>";
    auto page = std::make_unique<toolkit::DriverWindow>(skin);
    toolkit::DriverWindow* window = page.get();
    page->SetControlCreator([window, makeModel](const std::string& name) -> toolkit::CControlUI* {
        if (name == "SelectPanel") return new ui::CSelectPanelUI;
        if (name == "DeviceKeyButton") return new ui::CDeviceKeyButtonUI;
        if (name.starts_with("Quendal")) return makeModel();
        return dispatch::CreateSkinControl(name, window, &window->GetPaintManager());
    });
    if (page->Create(owner, "page", toolkit::UI_WNDSTYLE_DIALOG | toolkit::WS_VISIBLE, 0, 0, 0,
                     1000, 466) == 0) {
        error = page->GetBuildError();
        return nullptr;
    }
    return page;
}

// A keyboard or mouse page as the panel tests open it: its skin file, device kind, data folder
// and the stem of its screenshot files.
struct DevicePageCase {
    const char* file;
    int kind;
    const char* folder;
    const char* stem;
};
inline constexpr DevicePageCase kMousePageCase{"XML\\DeviceXml\\mousedevice.xml", 2, "mouse",
                                               "mouse"};
inline constexpr DevicePageCase kKeyboardPageCase{"XML\\DeviceXml\\keyboarddevice_7322.xml", 1,
                                                  "keyboard", "keyboard"};

// Runs shot for each page at 96 and 144 DPI in English and Chinese ("lan_en.xml", "lan_cn.xml"),
// the language loaded first.
inline void ForEachPageShot(
    std::initializer_list<DevicePageCase> pages,
    const std::function<void(const DevicePageCase&, int dpi, const std::string& language)>& shot) {
    for (const DevicePageCase& page : pages) {
        for (int dpi : {96, 144}) {
            for (const char* language : {"lan_en.xml", "lan_cn.xml"}) {
                SCOPED_TRACE(std::string(page.stem) + " " + language + " " + std::to_string(dpi));
                ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage(language));
                shot(page, dpi, language);
            }
        }
    }
}

}  // namespace app::testing
