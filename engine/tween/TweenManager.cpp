/*
 * Drives the running top-level tweens and applies kill, complete, pause and play requests by key.
 * Each Update walks the main list once, then compacts it; in between, ended tweens may still sit
 * there, so queries test the tween's state and not its mere presence. Tweens added during the walk
 * wait in a second list, which the searches also cover. Bulk operations first copy the matching
 * pointers and then act on them, because the callbacks they set off may call back into the
 * manager.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Where a runtime keeps its manager, so finding it is one lookup rather than a walk of the
// systems.
struct TweenManagerSlot {
    // Null until Of first runs; a plain pointer, since the manager itself is handed to the
    // runtime.
    TweenManager* manager = nullptr;
};
} // namespace

TweenManager& TweenManager::Of(Runtime& runtime) {
    TweenManagerSlot& slot = runtime.Local<TweenManagerSlot>();
    if (slot.manager == nullptr)
        slot.manager = runtime.AddSystem(std::make_unique<TweenManager>());
    return *slot.manager;
}

void TweenManager::OnAnimate(Runtime& runtime) {
    Update(runtime.GetTime().DeltaTime(), runtime.GetTime().UnscaledDeltaTime());
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) {
        Log::Error("TweenManager: cannot add an empty tween");
        return {};
    }
    if (tween->IsNested() || tween->IsStarted() || !tween->IsActive()) {
        Log::Error("TweenManager: a nested, started or ended tween cannot be added");
        return {};
    }
    auto& list = _walking ? _added : _tweens;
    // Both lists are searched: a tween added by a callback earlier in this walk is so far only in
    // _added, and a second entry would advance it twice per frame.
    if (std::find(_tweens.begin(), _tweens.end(), tween) != _tweens.end() ||
        std::find(_added.begin(), _added.end(), tween) != _added.end()) {
        Log::Error("TweenManager: the tween is already running");
        return {};
    }
    list.push_back(tween);
    return TweenHandle(std::move(tween));
}

// A tween without a target has a null key, so the null test keeps Kill(nullptr) from ending all
// untargeted tweens.
bool TweenManager::Matches(const Tween& t, const void* target) {
    return t.IsActive() && !t.IsNested() && t.Target() == target && target != nullptr && t.TargetsAlive();
}

// The copied pointers also keep the tweens alive while fn runs. The result is the size of the
// snapshot.
template <class Fn>
int TweenManager::ForTarget(const void* target, Fn&& fn) {
    // A snapshot: the callbacks run by a kill or complete may add or kill tweens.
    std::vector<std::shared_ptr<Tween>> hits;
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (Matches(*t, target))
                hits.push_back(t);
    for (auto& t : hits)
        fn(*t);
    return static_cast<int>(hits.size());
}

int TweenManager::Kill(const void* target, bool complete) {
    return ForTarget(target, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::KillById(std::string_view id, bool complete) {
    std::vector<std::shared_ptr<Tween>> hits;
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (t->IsActive() && !t->IsNested() && t->Id() == id && t->TargetsAlive())
                hits.push_back(t);
    for (auto& t : hits)
        t->Kill(complete);
    return static_cast<int>(hits.size());
}

// Unlike the searches by key or id, this one also collects tweens whose target is destroyed, so
// they are sorted out in the second loop.
int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<Tween>> hits;
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (t->IsActive() && !t->IsNested())
                hits.push_back(t);
    int n = 0;
    for (auto& t : hits) {
        // A callback of an earlier tween in the snapshot may have ended this one; it is then
        // neither killed again nor counted.
        if (!t->IsActive())
            continue;
        ++n;
        if (complete && !t->TargetsAlive())
            t->Drop(); // never complete onto a destroyed object
        else
            t->Kill(complete);
    }
    return n;
}

int TweenManager::Complete(const void* target) {
    return ForTarget(target, [](Tween& t) { t.Complete(); });
}

// Pausing leaves the tween active and on its list, so Play with the same key finds it again.
int TweenManager::Pause(const void* target) {
    return ForTarget(target, [](Tween& t) { t.Pause(); });
}

int TweenManager::Play(const void* target) {
    return ForTarget(target, [](Tween& t) { t.Play(); });
}

// Target liveness is not tested here: a tween whose target was just destroyed still counts until
// the next Update drops it, while IsTweening already ignores it.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            n += t->IsActive() && !t->IsNested() ? 1 : 0;
    return n;
}

bool TweenManager::IsTweening(const void* target) const {
    for (auto* list : {&_tweens, &_added})
        for (auto& t : *list)
            if (Matches(*t, target))
                return true;
    return false;
}

void TweenManager::Update(float dt, float unscaledDt) {
    if (_walking) {
        Log::Error("TweenManager: Update called from inside a tween callback; ignored");
        return;
    }
    // Tweens added between updates are already on the list, and the previous update compacted
    // it, so one compaction after the walk is enough.
    _walking = true;
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *_tweens[i];
        // A tween put into a sequence after it was added stays listed until Compact; advancing it
        // here as well would move it twice.
        if (!t.IsActive() || t.IsNested())
            continue;
        if (!t.TargetsAlive()) {
            t.Drop(); // its target was destroyed: end silently, touch nothing
            continue;
        }
        try {
            t.Advance(t.IsRealTime() ? unscaledDt : dt);
        } catch (const std::exception& ex) {
            // A getter or setter threw: that tween ends, the others go on.
            Log::Exception(std::string("Tween failed and was dropped: ") + ex.what());
            t._updating = false;
            t.Drop();
        } catch (...) {
            // Catches thrown values that are not std::exception. If one escaped, _walking would
            // stay true and later updates would be refused.
            Log::Exception("Tween failed with an unknown error and was dropped");
            t._updating = false;
            t.Drop();
        }
    }
    _walking = false;
    Compact();
}

// Nested tweens leave the list too, as their sequence drives them now. Tweens that were added and
// ended within the same walk are discarded without reaching _tweens.
void TweenManager::Compact() {
    auto ended = [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); };
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(), ended), _tweens.end());
    for (auto& t : _added)
        if (!ended(t))
            _tweens.push_back(std::move(t));
    _added.clear();
}

} // namespace engine
