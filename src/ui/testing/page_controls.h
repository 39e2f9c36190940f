#pragma once

#include <string>

#include "toolkit/control_factory.h"
#include "toolkit/control_ui.h"
#include "ui/controls/register_custom_controls.h"

namespace ui::testing {

// The custom controls and panels of the device pages by the class names their skins use
// ("SelectPanel", "LightControl", "KeySetControl", ...), made as the program makes them, so that a
// page test builds whatever panels the shipped pages hold. Null for any other name: a test's own
// model, say.
inline toolkit::CControlUI* CreatePageControl(const std::string& name) {
    static const bool registered = (RegisterCustomControls(), true);
    (void)registered;
    return toolkit::CControlFactory::GetInstance().CreateControl("C" + name + "UI");
}

}  // namespace ui::testing
