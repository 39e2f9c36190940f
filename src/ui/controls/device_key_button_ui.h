#pragma once

#include <cstdint>
#include <string>

#include "device/key_label.h"
#include "device/key_selection_view.h"
#include "device/light_overlay.h"
#include "toolkit/controls/button_ui.h"
#include "toolkit/layer_cache.h"

namespace ui {

// One key or one LED on a device picture. Besides the button's own look it can show a light
// image tinted with the live LED colour, and a marker for keys whose assignment differs from
// their default. The select panel marks it when a rubber band covers it.
//
// Painting: the live colour changes many times a second while the rest of the look stays, so
// the button keeps its look as cached layers (below the light: background, state image; the
// light's shape; above it: marker, text, border) and paints on each repaint only the colour
// through the light's shape. A layer is drawn again when the look changes: any setter that
// invalidates the button (text, images, colours, marker), its state, its size, the DPI, the
// window's fonts or the language of its text.
class CDeviceKeyButtonUI : public toolkit::CButtonUI,
                           public device::ILightOverlay,
                           public device::IKeyLabel,
                           public device::IKeySelectionView {
  public:
    std::string_view GetClass() const override;
    void DoEvent(toolkit::TEventUI& event) override;
    bool SetAttribute(const std::string& name, const std::string& value) override;
    bool DoPaint(cairo_t* cr, const toolkit::UiRect& rcPaint,
                 toolkit::CControlUI* stopControl = nullptr) override;
    void PaintStatusImage(cairo_t* cr) override;
    // Every layer is the button's size and painted at its place.
    bool PaintsWithinItself() const override { return true; }

    // Stores the tint of the light image without repainting: the device models update every
    // LED button at once and the device bar repaints the changed ones afterwards (at its pace),
    // through RepaintChangedLight. The cached look stays.
    void SetLightOverlay(uint32_t colour, int level, bool visible) override;
    bool RepaintChangedLight() override;
    void SetKeySetMarkerHidden(bool hidden);
    // The key's assignment label as its text, and the marker where it differs from the default.
    void ShowAssignmentLabel(const std::string& text, bool differsFromDefault) override;
    // The assignment label last shown (its tooltip), or what the button shows before the first.
    std::string ShownLabel() const override { return m_labelOnFace < 0 ? GetText() : GetToolTip(); }
    // Key caps carry a changed key's label on their face; the spots over a picture (the mouse's
    // buttons) have no room for text and show it as their tooltip only. Decided by the first label.
    bool LabelOnFace() const { return m_labelOnFace < 0 ? !GetText().empty() : m_labelOnFace != 0; }
    bool IsBandSelected() const override { return m_bBandSelected; }
    void SetBandSelected(bool selected) { m_bBandSelected = selected; }

    void SetLightImage(const std::string& image);
    const std::string& GetLightImage() const { return m_sLightImage; }
    void SetKeySetImage(const std::string& image);
    const std::string& GetKeySetImage() const { return m_sKeySetImage; }
    uint32_t GetOverlayColour() const { return m_dwOverlayColour; }
    int GetOverlayLevel() const { return m_nOverlayLevel; }
    bool IsOverlayVisible() const { return m_bOverlayVisible; }
    bool IsKeySetMarkerHidden() const { return m_bMarkerHidden; }
    // The cached layers (for tests): below the light (the whole look while no light shows), the
    // light's shape, above the light.
    const toolkit::CLayerCache& underLayer() const { return m_under; }
    const toolkit::CLayerCache& lightLayer() const { return m_light; }
    const toolkit::CLayerCache& overLayer() const { return m_over; }

  private:
    toolkit::LayerKey LookKey() const;
    // Runs paint with the whole button as the part to paint (a layer holds all of it).
    void PaintWhole(cairo_t* cr, const std::function<void(cairo_t*)>& paint);

    toolkit::CLayerCache m_under;
    toolkit::CLayerCache m_light{true};
    toolkit::CLayerCache m_over;
    std::string m_sLightImage;
    std::string m_sKeySetImage;
    bool m_bOverlayVisible = false;
    uint32_t m_dwOverlayColour = 255;
    int m_nOverlayLevel = 200;
    bool m_bMarkerHidden = true;
    bool m_bBandSelected = false;
    // Whether assignment labels go on the face (1) or into the tooltip (0); -1 until the first.
    int8_t m_labelOnFace = -1;
    std::string m_sLegend;  // the cap's printed legend from the skin
    bool m_bLightChanged = false;
};

}  // namespace ui
