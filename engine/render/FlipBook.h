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
/// runners that show the same frame still draw in one batch.
///
/// The book does not tick: it keeps the game time at which its clock last changed (a start, a
/// new speed, a stop, a jump to a frame, the object going inactive) and works its page out from
/// the game time whenever it is asked (FrameIndex, ShownVersion; the renderer asks when it reads
/// its mesh). So a frame nobody draws costs nothing, however many books a crowd has, and the
/// page shown is the same either way. Its clock runs while the book is enabled, playing and on
/// an active object, on the game's scaled time.
///
/// Hooks: Awake finds the renderer (which follows the book that woke last on its object) and
/// starts the clock; OnEnable / OnDisable run and hold it.
class FlipBook : public Component {
public:
    FlipBook() = default;
    FlipBook(std::vector<std::shared_ptr<Mesh>> frames, float fps) : _frames(std::move(frames)), _fps(fps) {}
    ~FlipBook() override;

    void SetFrames(std::vector<std::shared_ptr<Mesh>> frames);
    const std::vector<std::shared_ptr<Mesh>>& Frames() const { return _frames; }
    float Fps() const { return _fps; }
    void SetFps(float fps);
    /// Speed multiplier on top of the game's time scale (running faster, a pause at 0).
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    /// Wrap around at the end (true) or stay on the last frame.
    bool loop = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    /// Jumps to a frame (wrapped into range) and shows it at once.
    void SetFrame(int index);
    int FrameIndex() const {
        Turn();
        return _frame;
    }
    /// Counts the pages turned; the renderer compares it with the last one it took.
    uint32_t ShownVersion() const {
        Turn();
        return _shownVersion;
    }
    /// The frame on the current page (only while FrameIndex() is in range).
    const std::shared_ptr<Mesh>& ShownFrame() const { return _frames[static_cast<size_t>(FrameIndex())]; }
    /// Starts at a later point so that neighbours in a crowd do not step in lockstep.
    void SetTimeOffset(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether the clock runs now, and the game time it reads.
    bool Running() const;
    double Now() const;
    // Brings the book's time up to now (before anything that changes how it runs).
    void Fold();
    // Turns to the page for the book's time now.
    void Turn() const;
    void Show(int index) const;
    // The renderer takes the page shown before this book's frame list changes or the book goes.
    void HandOverShownFrame();

    std::vector<std::shared_ptr<Mesh>> _frames;
    float _fps = 12.0f;
    float _speed = 1.0f;
    bool _playing = true;
    bool _enabled = false; // between OnEnable and OnDisable
    // The book's time at game time _since; while the clock runs it moves on at _speed.
    double _time = 0.0;
    double _since = 0.0;
    mutable int _frame = -1;
    mutable uint32_t _shownVersion = 0;
    LifelongRef<MeshRenderer> _renderer; // on this object: goes through the pool with it
    const Time* _clock = nullptr;
};

} // namespace engine
