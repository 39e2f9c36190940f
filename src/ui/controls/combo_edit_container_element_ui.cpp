#include "ui/controls/combo_edit_container_element_ui.h"

#include "os/debug_output.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/paint_manager_ui.h"

namespace ui {

void CComboEditContainerElementUI::DoInit() {
    CListContainerElementUI::DoInit();
    toolkit::CPaintManagerUI* pm = GetManager();
    if (built_ || pm == nullptr) return;
    built_ = true;
    toolkit::CDialogBuilder builder;
    toolkit::CControlUI* content = builder.Create(std::string(kItemSkin), "", nullptr, pm, this);
    if (content == nullptr) {
        os::DebugOutput("ComboEditContainerElement: " + builder.GetLastError() + "\n");
        return;
    }
    text1_ = pm->FindSubControlByName(this, "text1");
    text2_ = pm->FindSubControlByName(this, "text2");
    delayEdit_ = pm->FindSubControlByName(this, "delay_edit");
}

bool CComboEditContainerElementUI::SetAttribute(const std::string& name, const std::string& value) {
    if (toolkit::EqualsNoCase(name, "normalimage") || toolkit::EqualsNoCase(name, "hotimage") ||
        toolkit::EqualsNoCase(name, "selectedimage"))
        return true;
    return CListContainerElementUI::SetAttribute(name, value);
}

void CComboEditContainerElementUI::DoEvent(toolkit::TEventUI& event) {
    toolkit::CPaintManagerUI* pm = GetManager();
    switch (event.Type) {
        case toolkit::UIEVENT_KEYDOWN:
            if (event.chKey == toolkit::VK_RETURN && pm != nullptr) {
                pm->SendNotify(this, "return");
                return;
            }
            break;
        case toolkit::UIEVENT_TIMER:
            if (pm != nullptr) pm->SendNotify(this, "timer", event.wParam, event.lParam);
            return;
        case toolkit::UIEVENT_CONTEXTMENU:
            if (pm != nullptr) pm->SendNotify(this, "menu", event.wParam, event.lParam);
            return;
        case toolkit::UIEVENT_BUTTONDOWN:
            if ((event.wKeyState & toolkit::MK_CONTROL) != 0 && IsEnabled()) {
                Select(!IsSelected());
                return;
            }
            break;
        default:
            break;
    }
    CListContainerElementUI::DoEvent(event);
}

}  // namespace ui
