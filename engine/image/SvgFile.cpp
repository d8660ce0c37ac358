/*
 * Turns an SVG document into an RGBA picture: librsvg loads it, Rasterize draws it through cairo
 * onto a premultiplied surface, and a loop then converts each pixel to straight alpha. Read and
 * Decode differ only in where the document comes from and how they word errors; both end in
 * Rasterize. The caller's picture is assigned after the last step that can return false, so such a
 * return leaves it as it was.
 */
#include "engine/image/SvgFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace engine {

namespace {

// These deleters hand each C object back to its own library, which a plain delete could not do.
// unique_ptr skips them for null, so a handle that failed to load needs no special case.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, HandleDeleter>;

// GLib reports failures through a GError the caller owns; this takes its message and frees it.
std::string TakeMessage(GError* error, const char* fallback) {
    if (error == nullptr)
        return fallback;
    // Copied before the error is freed, since the text belongs to the error.
    std::string message = error->message != nullptr ? error->message : fallback;
    g_error_free(error);
    // GLib's messages may end in a line break; ours are one sentence on one line.
    for (char& c : message)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!message.empty() && message.back() == ' ')
        message.pop_back();
    return message;
}

// The picture's own size in pixels at 96 dpi: its width and height, else its viewBox.
bool IntrinsicSize(RsvgHandle* handle, double& width, double& height) {
    // When librsvg can compute a size, that answer is final even if it is zero; the viewBox is
    // tried only when it cannot, as with percentage lengths.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height))
        return width > 0.0 && height > 0.0;
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength w{}, h{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    if (!hasViewBox)
        return false;
    width = viewBox.width;
    height = viewBox.height;
    return width > 0.0 && height > 0.0;
}

bool Rasterize(RsvgHandle* handle, Image& out, std::string& error, float scale) {
    // Set before the size is asked for, because physical units become pixels through the dpi: 72pt
    // is 96 pixels here.
    rsvg_handle_set_dpi(handle, 96.0);
    double width = 0.0, height = 0.0;
    if (!IntrinsicSize(handle, width, height)) {
        error = "the picture has no size (no width and height, and no viewBox)";
        return false;
    }
    // The negated comparison also refuses NaN, for which scale > 0 is false; isfinite then stops
    // infinity.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        error = "the scale must be a positive number";
        return false;
    }
    // Rounded up so a partly covered last column or row is kept: 100.5 wide at scale 1 takes 101
    // pixels. The limit is tested on the doubles, before the casts to int.
    const double w = std::ceil(width * scale), h = std::ceil(height * scale);
    if (w > SvgFile::MAX_SIDE || h > SvgFile::MAX_SIDE) {
        error = "the picture is too large to draw (" + std::to_string(static_cast<long>(w)) + " x " +
                std::to_string(static_cast<long>(h)) + " pixels)";
        return false;
    }
    const int pw = static_cast<int>(w), ph = static_cast<int>(h);
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    // Cairo returns a surface object even when creation fails, so the status tells, not a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "no memory for a " + std::to_string(pw) + " x " + std::to_string(ph) + " picture";
        return false;
    }
    {
        std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
        // The viewport keeps the unrounded size, so the drawing is not stretched to fill the
        // rounded-up edge.
        const RsvgRectangle viewport{0.0, 0.0, width * scale, height * scale};
        GError* failure = nullptr;
        if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &failure)) {
            error = "it cannot be drawn: " + TakeMessage(failure, "unknown error");
            return false;
        }
    }
    cairo_surface_flush(surface.get());

    // Cairo's pixels are premultiplied 0xAARRGGBB words; an Image holds straight R, G, B, A bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    Image picture(pw, ph);
    std::vector<uint8_t>& pixels = picture.MutablePixels();
    for (int y = 0; y < ph; ++y) {
        const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < pw; ++x) {
            // Read as a native 32-bit word, so the shifts below find the channels whatever the
            // machine's byte order.
            uint32_t word = 0;
            std::memcpy(&word, row + static_cast<ptrdiff_t>(x) * 4, 4);
            const uint32_t a = word >> 24;
            uint32_t r = (word >> 16) & 0xFF, g = (word >> 8) & 0xFF, b = word & 0xFF;
            // Undoes the premultiplication, rounding to nearest: red 64 at alpha 128 gives (64 *
            // 255 + 64) / 128 = 128. Alpha 0 would divide by zero, and alpha 255 changes nothing.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)) * 4];
            // A channel larger than its alpha would come out above 255 and wrap in the cast, so it
            // is capped.
            p[0] = static_cast<uint8_t>(r > 255 ? 255 : r);
            p[1] = static_cast<uint8_t>(g > 255 ? 255 : g);
            p[2] = static_cast<uint8_t>(b > 255 ? 255 : b);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    picture.MarkChanged();
    out = std::move(picture);
    return true;
}

} // namespace

bool SvgFile::Read(const std::string& path, Image& out, std::string& error, float scale) {
    GError* failure = nullptr;
    HandlePtr handle(rsvg_handle_new_from_file(path.c_str(), &failure));
    if (!handle) {
        error = "'" + path + "' cannot be read: " + TakeMessage(failure, "unknown error");
        return false;
    }
    if (!Rasterize(handle.get(), out, error, scale)) {
        // Rasterize has already set the reason; only the path is put in front.
        error = "'" + path + "': " + error;
        return false;
    }
    return true;
}

bool SvgFile::Decode(const std::string& text, Image& out, std::string& error, float scale) {
    GError* failure = nullptr;
    HandlePtr handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &failure));
    if (!handle) {
        error = "the SVG text cannot be read: " + TakeMessage(failure, "unknown error");
        return false;
    }
    return Rasterize(handle.get(), out, error, scale);
}

} // namespace engine
