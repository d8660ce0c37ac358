#include "engine/text/GlyphPrerender.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

namespace engine {

GlyphPrerender::GlyphPrerender(FontFile file, std::vector<uint32_t> glyphIndices, int pixelSize, int spread,
                               bool outlineFields)
    : _file(std::move(file)), _pixelSize(pixelSize), _spread(spread), _outlineFields(outlineFields),
      _slots(std::make_unique<Slot[]>(glyphIndices.size())), _count(glyphIndices.size()) {
    for (size_t i = 0; i < _count; ++i)
        _slots[i].glyphIndex = glyphIndices[i];
    // Started last, once the slots hold their glyph indices, because Run reads them without a
    // lock.
    _worker = std::thread([this] { Run(); });
}

GlyphPrerender::~GlyphPrerender() {
    // Run looks at the flag between glyphs, so the join waits out a glyph already being drawn.
    _stop.store(true, std::memory_order_release);
    if (_worker.joinable())
        _worker.join();
}

void GlyphPrerender::Run() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return; // the main thread renders everything itself
    if (_outlineFields) {
        FT_Int spread = _spread;
        FT_Property_Set(library, "sdf", "spread", &spread);
    }
    {
        std::unique_ptr<Font> font = Font::Open(library, _file);
        for (size_t i = 0; font && i < _count && !_stop.load(std::memory_order_acquire); ++i) {
            Slot& slot = _slots[i];
            int expected = TODO;
            if (!slot.state.compare_exchange_strong(expected, WORKING, std::memory_order_acq_rel))
                continue; // the main thread took it first
            const bool ok = font->RenderDistanceField(slot.glyphIndex, _pixelSize, _spread, _outlineFields, slot.bitmap);
            {
                // Take tests the state while holding this mutex, so storing under it keeps the
                // change from falling between that test and the sleep, where the wake-up would be
                // lost.
                std::lock_guard<std::mutex> lock(_mutex);
                slot.state.store(ok ? DONE : FAILED, std::memory_order_release);
            }
            if (ok)
                _rendered.fetch_add(1, std::memory_order_acq_rel);
            _done.notify_all();
        }
    } // the face goes before its library
    FT_Done_FreeType(library);
    // Whatever the worker did not reach is the main thread's from now on.
    for (size_t i = 0; i < _count; ++i) {
        int expected = TODO;
        _slots[i].state.compare_exchange_strong(expected, LEFT, std::memory_order_acq_rel);
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _done.notify_all();
}

bool GlyphPrerender::Take(uint32_t glyphIndex, GlyphBitmap& out) {
    for (size_t i = 0; i < _count; ++i) {
        Slot& slot = _slots[i];
        if (slot.glyphIndex != glyphIndex)
            continue;
        int expected = TODO;
        if (slot.state.compare_exchange_strong(expected, LEFT, std::memory_order_acq_rel))
            return false; // not reached yet: quicker to draw it here than to wait
        // A failed exchange has written the state it found into `expected`.
        if (expected == WORKING) {
            std::unique_lock<std::mutex> lock(_mutex);
            _done.wait(lock, [&] { return slot.state.load(std::memory_order_acquire) != WORKING; });
            expected = slot.state.load(std::memory_order_acquire);
        }
        if (expected != DONE)
            return false;
        out = std::move(slot.bitmap);
        // A second Take of the same glyph then returns false instead of handing out the emptied
        // bitmap.
        slot.state.store(LEFT, std::memory_order_release);
        return true;
    }
    return false;
}

} // namespace engine
