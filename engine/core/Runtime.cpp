#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"

namespace engine {

Runtime::Runtime(RuntimeOptions options) : _options(options), _random(options.seed) {
    _time.SetFixedDeltaTime(options.fixedDeltaTime);
    _coroutines = std::make_unique<CoroutineScheduler>(_time);
    _resources = std::make_unique<Resources>(*this, options.assetsFolder);
    for (const std::filesystem::path& extra : options.extraAssetsFolders)
        _resources->AddAssetsDirectory(extra);
    _scenes = std::make_unique<SceneManager>(*this);
    _world = std::make_unique<World>(*this);
    _pool = std::make_unique<ObjectPool>(*this);
    _previous = _current;
    _current = this;
}

Runtime::~Runtime() {
    _pool.reset();
    _world.reset();
    if (_current == this)
        _current = _previous;
}

void Runtime::Frame(float realDeltaSeconds) {
    _inFrame = true;
    float realDt = std::clamp(realDeltaSeconds, 0.0f, 1.0f);
    _time._unscaledDeltaTime = realDt;
    _time._unscaledTime += realDt;
    if (_paused) {
        // In the background game time stands still: no frame is counted and nothing runs but
        // the systems listening for what resumes the game (the window's events).
        _time._deltaTime = 0.0f;
        for (size_t i = 0; i < _systems.size(); ++i)
            _systems[i]->OnPausedFrame(*this);
        _inFrame = false;
        return;
    }
    _time._deltaTime = std::min(realDt, _time._maximumDeltaTime) * _time._timeScale;
    _time._time += _time._deltaTime;
    ++_time._frameCount;

    // 1. Queued scene changes, at a point where no list is being walked.
    _scenes->ProcessPending();

    // 2. Input and platform events.
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnFrameBegin(*this);

    // 3. Physics steps at the current step length (which may change between steps).
    _time._accumulator += _time._deltaTime;
    while (_time._accumulator >= _time._fixedDeltaTime) {
        float step = _time._fixedDeltaTime;
        _time._accumulator -= step;
        _time._fixedTime += step;
        ++_time._fixedStepCount;
        _time._inFixedStep = true;
        _world->RunPendingStarts();
        _world->RunFixedUpdate();
        for (size_t i = 0; i < _systems.size(); ++i)
            _systems[i]->OnPhysicsStep(*this, step);
        _coroutines->RunFixedPhase();
        _time._inFixedStep = false;
    }

    // 4. Update.
    _world->RunPendingStarts();
    _world->RunUpdate();
    // 5. Timed sequences, then the pool's due delayed despawns.
    _coroutines->RunFramePhase();
    _pool->RunDelayedDespawns(_time._time);
    // 6. Animation systems (tweens).
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnAnimate(*this);
    // 7. LateUpdate, then cameras.
    _world->RunLateUpdate();
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnLateFrame(*this);
    // 8. Render.
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnRender(*this);
    // 9. Deferred destruction.
    _world->FlushDestroyed(_time._time);
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->OnFrameEnd(*this);
    _inFrame = false;
}

void Runtime::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !_quitRequested; ++i)
        Frame(dt);
}

void Runtime::RunSeconds(double seconds, float dt) {
    double end = _time.UnscaledTime() + seconds - 1e-9;
    while (_time.UnscaledTime() < end && !_quitRequested)
        Frame(dt);
}

void Runtime::SetPaused(bool paused) {
    if (_paused == paused)
        return;
    _paused = paused;
    _world->BroadcastPause(paused);
}

void Runtime::SetFocused(bool focused) {
    _world->BroadcastFocus(focused);
}

} // namespace engine
