#pragma once
// Base of every behaviour attached to a GameObject, with the lifecycle hooks the loop calls.

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class World;
class Collider;
struct Collision;
class Coroutine;
class CoroutineHandle;

/// A behaviour on a GameObject. Every hook below says when the loop calls it. Ticking is
/// opt-in: a component whose class does not override Update / FixedUpdate / LateUpdate drops
/// off that tick list after its first call, so idle components cost nothing per frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& Owner() const { return *_gameObject; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    World& GetWorld() const;

    /// The component's own switch; it runs only while enabled and its object is active.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return _running; }

    // --- Lifecycle hooks -------------------------------------------------------------
    /// Created: once, when the component's object is first active (after a scene builder or
    /// template factory has finished setting fields).
    virtual void Awake() {}
    /// Each time the component starts running (enabled and object active).
    virtual void OnEnable() {}
    /// First active: once, before the first FixedUpdate or Update the component receives.
    virtual void Start() {}
    /// Every frame, with scaled game time in Time::DeltaTime().
    virtual void Update();
    /// Every physics step, before the physics world advances; Time::DeltaTime() is the step.
    virtual void FixedUpdate();
    /// Every frame after Update, timed sequences and tweens.
    virtual void LateUpdate();
    /// Contact hooks: after the physics step, for every component on the object's colliders.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// Each time the component stops running (disabled, object deactivated or destroyed).
    virtual void OnDisable() {}
    /// Destroyed: at the end of the frame in which destruction was requested.
    virtual void OnDestroy() {}
    /// Application moved to the background (true) or back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Window gained (true) or lost (false) focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // --- Timed sequences -------------------------------------------------------------
    /// Runs the coroutine until its first wait, then lets the loop resume it. It ends when this
    /// component is destroyed, disabled or its object deactivated.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;

    enum TickFlags : uint8_t { TICK_UPDATE = 1, TICK_FIXED = 2, TICK_LATE = 4 };

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _running = false; // OnEnable called and OnDisable not yet
    bool _startQueued = false;
    uint8_t _tickFlags = TICK_UPDATE | TICK_FIXED | TICK_LATE;
    int32_t _tickIndex[3] = {-1, -1, -1};
};

} // namespace engine
