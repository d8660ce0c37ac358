#pragma once
// Size of the game's view in pixels and the part of it that is safe from notches and bars.

namespace engine {

/// A rectangle in pixels, origin at the bottom-left corner of the screen.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

/// The view the game draws into. The window keeps it current; headless runs keep the portrait
/// default. The safe area is the whole screen on a desktop and may be set by tests.
class Screen {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    float Aspect() const {
        return _height > 0 ? static_cast<float>(_width) / static_cast<float>(_height) : 1.0f;
    }
    float Dpi() const { return _dpi; }
    void SetSize(int width, int height) {
        bool safeWasWhole = _safeIsWhole;
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
        if (safeWasWhole)
            _safeArea = {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
    }
    void SetDpi(float dpi) { _dpi = dpi; }
    const PixelRect& SafeArea() const { return _safeArea; }
    /// Overrides the safe area (until the next override); a rect equal to the screen resets it.
    void SetSafeArea(const PixelRect& rect) {
        _safeArea = rect;
        _safeIsWhole = rect == PixelRect{0, 0, static_cast<float>(_width), static_cast<float>(_height)};
    }

private:
    int _width = 540;
    int _height = 960;
    float _dpi = 96.0f;
    PixelRect _safeArea{0, 0, 540, 960};
    bool _safeIsWhole = true;
};

} // namespace engine
