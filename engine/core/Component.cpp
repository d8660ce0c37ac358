#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/CoroutineScheduler.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
World& Component::GetWorld() const {
    return _gameObject->GetWorld();
}
Runtime& Component::GetRuntime() const {
    return _gameObject->GetWorld().GetRuntime();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (IsDestroyed() || _gameObject == nullptr || !_gameObject->ActiveInHierarchy())
        return;
    if (enabled)
        GetWorld().ComponentBecameActive(this);
    else
        GetWorld().ComponentBecameInactive(this);
}

// The base hooks take the component off their tick list the first time they run: only classes
// that override them keep ticking.
void Component::Update() {
    _tickFlags &= ~TICK_UPDATE;
    GetWorld().RemoveTick(this, 0);
}
void Component::FixedUpdate() {
    _tickFlags &= ~TICK_FIXED;
    GetWorld().RemoveTick(this, 1);
}
void Component::LateUpdate() {
    _tickFlags &= ~TICK_LATE;
    GetWorld().RemoveTick(this, 2);
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
    // Awake may start sequences too (it runs just before the component starts running); an
    // inactive, disabled or destroyed component cannot.
    if (IsDestroyed() || !_enabled || _gameObject == nullptr || !_gameObject->ActiveInHierarchy()) {
        Log::Warning("StartCoroutine on an inactive component of " +
                     (_gameObject ? _gameObject->Name() : std::string("?")) + " is ignored");
        return {};
    }
    return GetRuntime().Coroutines().Start(*this, std::move(coroutine));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    GetRuntime().Coroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
    GetRuntime().Coroutines().StopAll(*this);
}

} // namespace engine
