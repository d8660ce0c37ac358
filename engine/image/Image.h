#pragma once
// A CPU-side RGBA8 picture: textures, sprites, glyph atlases and screenshots.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

/// Width x height RGBA8 pixels, rows from the top. A renderer uploads it on first use and again
/// whenever `Version()` changes, so code that edits pixels calls MarkChanged().
class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::Clear()) { Resize(width, height, fill); }
    // A copy is a different picture: it gets its own serial.
    Image(const Image& other)
        : _width(other._width), _height(other._height), _pixels(other._pixels), _version(other._version) {}
    Image& operator=(const Image& other) {
        if (this != &other) {
            _width = other._width;
            _height = other._height;
            _pixels = other._pixels;
            _version = other._version;
            _serial = NextSerial();
        }
        return *this;
    }
    // A move hands the picture (and its serial) over; the emptied source becomes a new one.
    Image(Image&& other) noexcept
        : _width(other._width), _height(other._height), _pixels(std::move(other._pixels)),
          _version(other._version), _serial(other._serial) {
        other.Forget();
    }
    Image& operator=(Image&& other) noexcept {
        if (this != &other) {
            _width = other._width;
            _height = other._height;
            _pixels = std::move(other._pixels);
            _version = other._version;
            _serial = other._serial;
            other.Forget();
        }
        return *this;
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width <= 0 || _height <= 0; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& MutablePixels() { return _pixels; }
    uint64_t Version() const { return _version; }
    /// Unique per picture for the whole process: a renderer that caches textures by address
    /// tells a new picture at a freed one's address from the old one.
    uint64_t Serial() const { return _serial; }
    void MarkChanged() { ++_version; }

    void Resize(int width, int height, Color fill = Color::Clear()) {
        _width = width > 0 ? width : 0;
        _height = height > 0 ? height : 0;
        _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
        uint32_t packed = fill.ToRgba8();
        for (size_t i = 0; i < _pixels.size(); i += 4)
            for (int k = 0; k < 4; ++k)
                _pixels[i + k] = static_cast<uint8_t>((packed >> (8 * k)) & 0xFF);
        MarkChanged();
    }
    void SetPixel(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return;
        uint32_t packed = c.ToRgba8();
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
        for (int k = 0; k < 4; ++k)
            _pixels[i + k] = static_cast<uint8_t>((packed >> (8 * k)) & 0xFF);
    }
    Color GetPixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return Color::Clear();
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
        return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f,
                _pixels[i + 3] / 255.0f};
    }
    /// The 8x8 magenta / black checker shown where a picture could not be loaded.
    static std::shared_ptr<Image> MissingPlaceholder() {
        auto img = std::make_shared<Image>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Color::Black() : Color::Magenta());
        img->MarkChanged();
        return img;
    }

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 0;
    uint64_t _serial = NextSerial();

    void Forget() {
        _width = _height = 0;
        _pixels.clear();
        _serial = NextSerial();
    }
    static uint64_t NextSerial() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
};

} // namespace engine
