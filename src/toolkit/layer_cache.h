#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/ui_types.h"

namespace toolkit {

// What a cached layer was drawn from. Two equal keys draw the same pixels: the control's look
// version (every setter that changes its look invalidates it, which counts), its size, the
// window's DPI and look generation (fonts, colour adjustment, images), the state bits the control
// paints differently and the text as shown (a language change resolves it anew without a setter).
struct LayerKey {
    uint64_t look = 0;
    uint64_t generation = 0;
    int cx = 0;
    int cy = 0;
    int dpi = 0;
    uint32_t state = 0;
    std::string text;

    bool operator==(const LayerKey&) const = default;
};

// One control's static layer, drawn once into a surface of the control's size and copied onto
// the window on every repaint until its key changes. A control that repaints often while most of
// its look stays (a key on a device picture under a live colour) paints the changing part itself
// and the rest from here. A layer that drew nothing keeps no surface and costs nothing to paint.
class CLayerCache {
  public:
    // A mask layer keeps only coverage (8 bits a pixel): the cheapest to paint a colour through.
    explicit CLayerCache(bool mask = false) : mask_(mask) {}
    ~CLayerCache();
    CLayerCache(const CLayerCache&) = delete;
    CLayerCache& operator=(const CLayerCache&) = delete;

    // Draws the layer into the part rcPaint of rcItem on cr: from the cache when key matches,
    // else after draw(cairo_t*) has painted it anew (in window coordinates, as onto the window
    // itself).
    template <class Draw>
    void Paint(cairo_t* cr, const UiRect& rcItem, const UiRect& rcPaint, const LayerKey& key,
               const Draw& draw) {
        if (Update(rcItem, key, draw)) Blit(cr, rcItem, rcPaint);
    }
    // Paints colour (0x00RRGGBB) at level (0..255) through the layer's alpha, as a mask: the
    // layer holds the shape and the caller the colour. For a mask layer.
    template <class Draw>
    void PaintMasked(cairo_t* cr, const UiRect& rcItem, const UiRect& rcPaint, const LayerKey& key,
                     const Draw& draw, uint32_t colour, int level) {
        if (Update(rcItem, key, draw)) Mask(cr, rcItem, rcPaint, colour, level);
    }
    // Forgets the layer; the next paint draws it again.
    void Drop();

    // How many times the layer was drawn anew (for tests).
    int renders() const { return renders_; }
    bool empty() const { return surface_ == nullptr; }

  private:
    // Brings the layer up to date with key; false when it holds nothing. The drawing is wrapped
    // only when the layer is drawn anew.
    template <class Draw>
    bool Update(const UiRect& rcItem, const LayerKey& key, const Draw& draw) {
        if (valid_ && key == key_) return surface_ != nullptr;
        return Render(rcItem, key, [&](cairo_t* cr) { draw(cr); });
    }
    bool Render(const UiRect& rcItem, const LayerKey& key,
                const std::function<void(cairo_t*)>& draw);
    void Blit(cairo_t* cr, const UiRect& rcItem, const UiRect& rcPaint) const;
    void Mask(cairo_t* cr, const UiRect& rcItem, const UiRect& rcPaint, uint32_t colour,
              int level) const;

    cairo_surface_t* surface_ = nullptr;
    LayerKey key_;
    bool valid_ = false;
    bool mask_ = false;
    int renders_ = 0;
};

}  // namespace toolkit
