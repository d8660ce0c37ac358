/*
 * Works out the current page from game time on request. _time holds the book's seconds up to game
 * time _since; Fold banks what has passed since then, so it must run before anything that changes
 * speed, rate or running state. Turn computes the page without touching either value, and Show
 * records it and raises the version the renderer compares.
 */
#include "engine/render/FlipBook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Runtime.h"

namespace engine {

FlipBook::~FlipBook() {
    HandOverShownFrame();
    // The link is cleared only if the renderer still follows this book; a later one may have taken
    // over.
    if (MeshRenderer* r = _renderer.Get(); r != nullptr && r->_book == this)
        r->_book = nullptr;
}

void FlipBook::HandOverShownFrame() {
    MeshRenderer* r = _renderer.Get();
    if (r == nullptr || r->_book != this)
        return;
    r->GetMesh(); // takes the page shown now
}

void FlipBook::SetFrames(std::vector<std::shared_ptr<Mesh>> frames) {
    HandOverShownFrame();
    Fold();
    _frames = std::move(frames);
    _frame = -1;
    Show(0);
}

void FlipBook::SetFps(float fps) {
    Fold();
    _fps = fps > 0.0f ? fps : 0.0f;
}

void FlipBook::SetSpeed(float speed) {
    Fold();
    _speed = speed;
}

void FlipBook::Play() {
    Fold();
    _playing = true;
}

void FlipBook::Stop() {
    Fold();
    _playing = false;
}

void FlipBook::SetFrame(int index) {
    int n = static_cast<int>(_frames.size());
    if (n == 0)
        return;
    // % keeps the sign in C++, so n is added: with 8 frames, -1 becomes 7.
    index = ((index % n) + n) % n;
    Fold();
    // Moves the clock to the frame's start: frame 6 at 12 fps is 0.5 seconds.
    _time = _fps > 0.0f ? static_cast<double>(index) / _fps : 0.0;
    Show(index);
}

void FlipBook::SetTimeOffset(float seconds) {
    Fold();
    _time = seconds;
    if (!_frames.empty() && _fps > 0.0f)
        Show(static_cast<int>(std::floor(_time * _fps)) % static_cast<int>(_frames.size()));
}

void FlipBook::Awake() {
    _clock = &GetRuntime().GetTime();
    // Without this, game time from before the book woke would count as played.
    _since = Now();
    _renderer = Owner().GetComponent<MeshRenderer>();
    if (MeshRenderer* r = _renderer.Get()) {
        r->_book = this;
        // Show below raises the version past this one, so the renderer sees a new page to take.
        r->_bookVersion = _shownVersion;
    } else {
        Log::Warning("FlipBook on '" + Owner().Name() + "' has no MeshRenderer to animate");
    }
    if (_frame < 0)
        Show(0);
    else
        Show(_frame);
}

void FlipBook::OnEnable() {
    // Folding before the flag changes leaves the disabled stretch out of the book's time.
    Fold();
    _enabled = true;
}

void FlipBook::OnDisable() {
    Fold();
    _enabled = false;
}

bool FlipBook::Running() const {
    return _enabled && _playing && _fps > 0.0f && !_frames.empty();
}

double FlipBook::Now() const {
    return _clock != nullptr ? _clock->FrameTime() : 0.0;
}

void FlipBook::Fold() {
    const double now = Now();
    if (Running())
        _time += (now - _since) * static_cast<double>(_speed);
    // Moves on even when the clock is held, which drops the held time.
    _since = now;
}

void FlipBook::Turn() const {
    if (!Running())
        return;
    const int n = static_cast<int>(_frames.size());
    const double time = _time + (Now() - _since) * static_cast<double>(_speed);
    // floor, not truncation, so that -0.5 gives -1, which wraps to the last frame.
    int index = static_cast<int>(std::floor(time * _fps));
    if (loop)
        index = ((index % n) + n) % n;
    else
        index = index < 0 ? 0 : (index >= n ? n - 1 : index);
    if (index != _frame)
        Show(index);
}

void FlipBook::Show(int index) const {
    if (index < 0 || index >= static_cast<int>(_frames.size()))
        return;
    _frame = index;
    // Raised even for the same index, since SetFrames may have put another mesh there.
    ++_shownVersion;
}

} // namespace engine
