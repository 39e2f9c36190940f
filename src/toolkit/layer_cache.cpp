#include "toolkit/layer_cache.h"

namespace toolkit {

CLayerCache::~CLayerCache() {
    Drop();
}

void CLayerCache::Drop() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    valid_ = false;
}

bool CLayerCache::Render(const UiRect& rcItem, const LayerKey& key,
                         const std::function<void(cairo_t*)>& draw) {
    Drop();
    key_ = key;
    valid_ = true;
    ++renders_;
    if (rcItem.IsEmpty()) return false;
    surface_ = cairo_image_surface_create(mask_ ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32,
                                          rcItem.GetWidth(), rcItem.GetHeight());
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        Drop();
        valid_ = true;
        return false;
    }
    cairo_t* cr = cairo_create(surface_);
    cairo_translate(cr, -rcItem.left, -rcItem.top);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    // A layer that stayed fully transparent is not kept: painting it would change nothing.
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    bool drawn = false;
    for (int y = 0; y < rcItem.GetHeight() && !drawn; ++y) {
        const unsigned char* row = data + y * stride;
        for (int x = 0; x < rcItem.GetWidth() && !drawn; ++x) {
            // The alpha byte: A8 holds only it; ARGB32 keeps it in the top byte of each word.
            drawn = mask_ ? row[x] != 0 : (reinterpret_cast<const uint32_t*>(row)[x] >> 24) != 0;
        }
    }
    if (!drawn) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    return drawn;
}

// Both leave the context's source set, as every paint does: each paint sets its own. Hundreds
// of layers are painted per frame, so no state is saved that need not be.
void CLayerCache::Blit(cairo_t* cr, const UiRect& rcItem, const UiRect& rcPaint) const {
    cairo_set_source_surface(cr, surface_, rcItem.left, rcItem.top);
    cairo_rectangle(cr, rcPaint.left, rcPaint.top, rcPaint.GetWidth(), rcPaint.GetHeight());
    cairo_fill(cr);
}

void CLayerCache::Mask(cairo_t* cr, const UiRect& rcItem, const UiRect& rcPaint, uint32_t colour,
                       int level) const {
    // The mask covers the item: only a part of it needs a clip.
    const bool part = !(rcPaint == rcItem);
    if (part) {
        cairo_save(cr);
        cairo_rectangle(cr, rcPaint.left, rcPaint.top, rcPaint.GetWidth(), rcPaint.GetHeight());
        cairo_clip(cr);
    }
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                          (colour & 0xFF) / 255.0,
                          (level < 0     ? 0
                           : level > 255 ? 255
                                         : level) /
                              255.0);
    cairo_mask_surface(cr, surface_, rcItem.left, rcItem.top);
    if (part) cairo_restore(cr);
}

}  // namespace toolkit
