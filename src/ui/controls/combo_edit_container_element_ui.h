#pragma once

#include <string>
#include <string_view>

#include "toolkit/controls/list_container_element_ui.h"

namespace ui {

// A list row for skins that want two texts and a delay field in a row: it builds its children
// from "XML\CustomControlXML\ComboEditElementItem.xml" when it joins a window and keeps the
// children "text1", "text2" and "delay_edit". It takes no images of its own ("normalimage",
// "hotimage" and "selectedimage" are ignored). Enter sends "return", a release "itemclick", its
// timers "timer" and a context-menu request "menu"; a double click activates it, Ctrl+click
// toggles its selection and any other press selects it.
class CComboEditContainerElementUI : public toolkit::CListContainerElementUI {
  public:
    static constexpr std::string_view kClassName = "ComboEditContainerElement";
    static constexpr std::string_view kItemSkin = "XML\\CustomControlXML\\ComboEditElementItem.xml";

    std::string_view GetClass() const override { return kClassName; }
    void DoInit() override;
    void DoEvent(toolkit::TEventUI& event) override;
    bool SetAttribute(const std::string& name, const std::string& value) override;

    toolkit::CControlUI* Text1() const { return text1_; }
    toolkit::CControlUI* Text2() const { return text2_; }
    toolkit::CControlUI* DelayEdit() const { return delayEdit_; }

  private:
    toolkit::CControlUI* text1_ = nullptr;
    toolkit::CControlUI* text2_ = nullptr;
    toolkit::CControlUI* delayEdit_ = nullptr;
    bool built_ = false;
};

}  // namespace ui
