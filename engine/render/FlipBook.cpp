#include "engine/render/FlipBook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Runtime.h"

namespace engine {

FlipBook::~FlipBook() {
    HandOverShownFrame();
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
    _frames = std::move(frames);
    _frame = -1;
    Show(0);
}

void FlipBook::SetFrame(int index) {
    int n = static_cast<int>(_frames.size());
    if (n == 0)
        return;
    index = ((index % n) + n) % n;
    _time = _fps > 0.0f ? static_cast<double>(index) / _fps : 0.0;
    Show(index);
}

void FlipBook::SetTimeOffset(float seconds) {
    _time = seconds;
    if (!_frames.empty() && _fps > 0.0f)
        Show(static_cast<int>(std::floor(_time * _fps)) % static_cast<int>(_frames.size()));
}

void FlipBook::Awake() {
    _clock = &GetRuntime().GetTime();
    _renderer = Owner().GetComponent<MeshRenderer>();
    if (MeshRenderer* r = _renderer.Get()) {
        _setsMeshItself = r->_book != nullptr && r->_book != this;
        if (!_setsMeshItself) {
            r->_book = this;
            r->_bookVersion = _shownVersion;
        }
    } else {
        Log::Warning("FlipBook on '" + Owner().Name() + "' has no MeshRenderer to animate");
    }
    if (_frame < 0)
        Show(0);
    else
        Show(_frame);
}

void FlipBook::Update() {
    int n = static_cast<int>(_frames.size());
    if (!_playing || n == 0 || _fps <= 0.0f)
        return;
    _time += static_cast<double>(_clock->DeltaTime()) * speed;
    int index = static_cast<int>(std::floor(_time * _fps));
    if (loop)
        index = ((index % n) + n) % n;
    else
        index = index < 0 ? 0 : (index >= n ? n - 1 : index);
    if (index != _frame)
        Show(index);
}

void FlipBook::Show(int index) {
    if (index < 0 || index >= static_cast<int>(_frames.size()))
        return;
    _frame = index;
    ++_shownVersion;
    if (_setsMeshItself)
        if (MeshRenderer* r = _renderer.Get())
            r->SetMesh(_frames[static_cast<size_t>(index)]);
}

} // namespace engine
