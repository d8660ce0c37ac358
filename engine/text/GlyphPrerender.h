#pragma once
// Renders a font's common glyphs on a worker thread while the game starts, so the first
// screens do not wait for their distance fields one by one on the main thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

/// Owns one worker thread with its own FreeType library and face of `file` (FreeType objects
/// are not shared across threads), which renders the given glyphs' fields in order exactly as
/// Font::RenderDistanceField does on the main thread. The main thread asks with Take: a glyph
/// the worker has done is handed over; one it is drawing right now is waited for; one it has
/// not come to is left to the caller (and skipped by the worker). Destruction stops the worker
/// and joins it. Costs one thread for about a tenth of a second and the fields until taken.
class GlyphPrerender {
public:
    GlyphPrerender(FontFile file, std::vector<uint32_t> glyphIndices, int pixelSize, int spread, bool outlineFields);
    ~GlyphPrerender();
    GlyphPrerender(const GlyphPrerender&) = delete;
    GlyphPrerender& operator=(const GlyphPrerender&) = delete;

    const FontFile& File() const { return _file; }
    /// Main thread: true with `out` filled when the worker has rendered `glyphIndex` (waiting
    /// if it is rendering it now); false when the glyph is not in the set, failed, or is left
    /// to the caller.
    bool Take(uint32_t glyphIndex, GlyphBitmap& out);
    /// How many fields the worker rendered (for tests).
    int Rendered() const { return _rendered.load(std::memory_order_acquire); }

private:
    enum State : int { TODO = 0, WORKING = 1, DONE = 2, FAILED = 3, LEFT = 4 };
    struct Slot {
        uint32_t glyphIndex = 0;
        std::atomic<int> state{TODO};
        GlyphBitmap bitmap;
    };
    void Run();

    FontFile _file;
    int _pixelSize;
    int _spread;
    bool _outlineFields;
    std::unique_ptr<Slot[]> _slots;
    size_t _count = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _rendered{0};
    std::mutex _mutex;
    std::condition_variable _done;
    std::thread _worker;
};

} // namespace engine
