#pragma once
// Animates a MeshRenderer by swapping between shared meshes at a fixed frame rate.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;
class Time;

/// A flip-book: the renderer on the same object shows frames[i] for 1/fps seconds of game time
/// each. The frames are shared by every runner of a crowd, so a step costs one pointer swap and
/// runners that show the same frame still draw in one batch. The book only turns its own page;
/// the renderer it follows takes the frame at its next read of its mesh, so a frame nobody
/// draws costs only the book's clock, and the frame shown is the same either way.
class FlipBook : public Component {
public:
    FlipBook() = default;
    FlipBook(std::vector<std::shared_ptr<Mesh>> frames, float fps) : _frames(std::move(frames)), _fps(fps) {}
    ~FlipBook() override;

    void SetFrames(std::vector<std::shared_ptr<Mesh>> frames);
    const std::vector<std::shared_ptr<Mesh>>& Frames() const { return _frames; }
    float Fps() const { return _fps; }
    void SetFps(float fps) { _fps = fps > 0.0f ? fps : 0.0f; }
    /// Speed multiplier on top of the game's time scale (running faster, a pause at 0).
    float speed = 1.0f;
    /// Wrap around at the end (true) or stay on the last frame.
    bool loop = true;

    void Play() { _playing = true; }
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }
    /// Jumps to a frame (wrapped into range) and shows it at once.
    void SetFrame(int index);
    int FrameIndex() const { return _frame; }
    /// Counts the pages turned; the renderer compares it with the last one it took.
    uint32_t ShownVersion() const { return _shownVersion; }
    /// The frame on the current page (only while FrameIndex() is in range).
    const std::shared_ptr<Mesh>& ShownFrame() const { return _frames[static_cast<size_t>(_frame)]; }
    /// Starts at a later point so that neighbours in a crowd do not step in lockstep.
    void SetTimeOffset(float seconds);

    void Awake() override;
    void Update() override;

private:
    void Show(int index);
    // The renderer takes the page shown before this book's frame list changes or the book goes.
    void HandOverShownFrame();

    std::vector<std::shared_ptr<Mesh>> _frames;
    float _fps = 12.0f;
    bool _playing = true;
    double _time = 0.0;
    int _frame = -1;
    uint32_t _shownVersion = 0;
    // Another book already leads this object's renderer: this one sets the mesh itself.
    bool _setsMeshItself = false;
    LifelongRef<MeshRenderer> _renderer; // on this object: goes through the pool with it
    // The runtime's clock, kept from Awake: a crowd has thousands of books, and reaching it
    // through the object and its world every frame was a large share of their cost.
    const Time* _clock = nullptr;
};

} // namespace engine
