#include "ui/controls/device_key_button_ui.h"

#include "toolkit/paint_manager_ui.h"
#include "toolkit/render_engine.h"
#include "toolkit/ui_parse.h"

namespace ui {

using toolkit::AttributeEntry;
using toolkit::AttrText;
using toolkit::TEventUI;

namespace {

constexpr AttributeEntry<CDeviceKeyButtonUI> kAttributes[] = {
    {"lightimage", AttrText<CDeviceKeyButtonUI, &CDeviceKeyButtonUI::SetLightImage>},
    {"keysetimage", AttrText<CDeviceKeyButtonUI, &CDeviceKeyButtonUI::SetKeySetImage>},
};

}  // namespace

std::string_view CDeviceKeyButtonUI::GetClass() const {
    return "DeviceKeyButton";
}

void CDeviceKeyButtonUI::DoEvent(TEventUI& event) {
    if (event.Type == toolkit::UIEVENT_DBLCLICK) {
        // The double click opens the key's assignment; the button must not turn the second press
        // into another click.
        if (m_rcItem.Contains(event.ptMouse) && IsEnabled()) {
            m_uButtonState |= toolkit::UISTATE_PUSHED | toolkit::UISTATE_CAPTURED;
            if (m_pManager != nullptr) m_pManager->SendNotify(this, "dbclick");
            Invalidate();
        }
        return;
    }
    CButtonUI::DoEvent(event);
}

bool CDeviceKeyButtonUI::SetAttribute(const std::string& name, const std::string& value) {
    if (const auto* entry = toolkit::FindAttribute(kAttributes, name))
        return entry->apply(*this, value);
    return CButtonUI::SetAttribute(name, value);
}

void CDeviceKeyButtonUI::SetLightImage(const std::string& image) {
    m_sLightImage = image;
    Invalidate();
}

void CDeviceKeyButtonUI::SetKeySetImage(const std::string& image) {
    m_sKeySetImage = image;
    Invalidate();
}

void CDeviceKeyButtonUI::SetLightOverlay(uint32_t colour, int level, bool visible) {
    if (colour == m_dwOverlayColour && level == m_nOverlayLevel && visible == m_bOverlayVisible)
        return;
    m_dwOverlayColour = colour;
    m_nOverlayLevel = level;
    m_bOverlayVisible = visible;
    m_bLightChanged = true;
}

bool CDeviceKeyButtonUI::RepaintChangedLight() {
    if (!m_bLightChanged) return false;
    m_bLightChanged = false;
    // Only the light is new: the cached look stays, the place is painted again.
    InvalidatePaint();
    return true;
}

void CDeviceKeyButtonUI::SetKeySetMarkerHidden(bool hidden) {
    if (hidden == m_bMarkerHidden) return;
    m_bMarkerHidden = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::ShowAssignmentLabel(const std::string& text, bool differsFromDefault) {
    if (m_labelOnFace < 0) {
        m_labelOnFace = LabelOnFace() ? 1 : 0;
        m_sLegend = GetText();
    }
    // A cap keeps its printed legend while the key does what the legend says; the label goes on
    // the face only where it differs. The tooltip always names the assignment in full.
    if (m_labelOnFace != 0) {
        // A long label on a small cap ends in an ellipsis rather than losing both ends.
        SetTextStyle(GetTextStyle() | toolkit::DT_END_ELLIPSIS);
        SetText(differsFromDefault ? text : m_sLegend);
    }
    SetToolTip(text);
    SetKeySetMarkerHidden(!differsFromDefault);
}

toolkit::LayerKey CDeviceKeyButtonUI::LookKey() const {
    toolkit::LayerKey key;
    key.look = GetLookVersion();
    key.generation = toolkit::CPaintManagerUI::LookGeneration();
    key.cx = m_rcItem.GetWidth();
    key.cy = m_rcItem.GetHeight();
    key.dpi = m_pManager != nullptr ? m_pManager->GetDPI() : 0;
    key.state = m_uButtonState | (IsEnabled() ? 0x10000u : 0u) | (IsFocused() ? 0x20000u : 0u);
    key.text = GetText();
    return key;
}

void CDeviceKeyButtonUI::PaintWhole(cairo_t* cr, const std::function<void(cairo_t*)>& paint) {
    const toolkit::UiRect part = m_rcPaint;
    m_rcPaint = m_rcItem;
    paint(cr);
    m_rcPaint = part;
}

bool CDeviceKeyButtonUI::DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint,
                                 toolkit::CControlUI*) {
    if (!m_rcPaint.Intersect(rcPaint, m_rcItem)) return true;
    // The same stages as every control, in the same order, split where the light goes: the
    // round clip covers all but the border, as it does for every control.
    toolkit::LayerKey key = LookKey();
    const toolkit::UiSize round = GetBorderRound();
    const bool clip = round.cx > 0 || round.cy > 0;
    const auto clipped = [&](cairo_t* c, const auto& stages) {
        if (clip) {
            cairo_save(c);
            toolkit::CRenderEngine::SetRoundClip(c, m_rcItem, round.cx, round.cy);
        }
        stages(c);
        if (clip) cairo_restore(c);
    };
    const auto under = [&](cairo_t* v) {
        PaintBkColor(v);
        PaintBkImage(v);
        CButtonUI::PaintStatusImage(v);
    };
    const auto over = [&](cairo_t* v) {
        if (!m_bMarkerHidden && !m_sKeySetImage.empty()) DrawImage(v, m_sKeySetImage, 0, 0, false);
        PaintForeColor(v);
        PaintForeImage(v);
        PaintText(v);
    };
    if (!m_bOverlayVisible || m_sLightImage.empty()) {
        // No light between them: the whole look is one layer.
        m_under.Paint(cr, m_rcItem, m_rcPaint, key, [&](cairo_t* c) {
            PaintWhole(c, [&](cairo_t* w) {
                clipped(w, [&](cairo_t* v) {
                    under(v);
                    over(v);
                });
                PaintBorder(w);
            });
        });
        return true;
    }
    key.state |= 0x40000u;  // the look split around the light
    m_under.Paint(cr, m_rcItem, m_rcPaint, key,
                  [&](cairo_t* c) { PaintWhole(c, [&](cairo_t* w) { clipped(w, under); }); });
    {
        // The light's shape, drawn white at full level; the colour and level come at each paint.
        m_light.PaintMasked(
            cr, m_rcItem, m_rcPaint, key,
            [&](cairo_t* c) {
                PaintWhole(c, [&](cairo_t* w) {
                    clipped(w,
                            [&](cairo_t* v) { DrawImage(v, m_sLightImage, 0xFFFFFF, 255, true); });
                });
            },
            m_dwOverlayColour, m_nOverlayLevel);
    }
    m_over.Paint(cr, m_rcItem, m_rcPaint, key, [&](cairo_t* c) {
        PaintWhole(c, [&](cairo_t* w) {
            clipped(w, over);
            PaintBorder(w);
        });
    });
    return true;
}

void CDeviceKeyButtonUI::PaintStatusImage(cairo_t* cr) {
    CButtonUI::PaintStatusImage(cr);
    if (m_bOverlayVisible && !m_sLightImage.empty()) {
        DrawImage(cr, m_sLightImage, m_dwOverlayColour, m_nOverlayLevel, m_bOverlayVisible);
    }
    if (!m_bMarkerHidden && !m_sKeySetImage.empty()) DrawImage(cr, m_sKeySetImage, 0, 0, false);
}

}  // namespace ui
