#pragma once
// What the scenarios that boot the whole game share: frames until a condition holds, the first
// live component of a type, and the next gameplay scene once its load has settled.

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "game/level/PlaySceneController.h"
#include "game/scenes/Manager.h"

namespace bootedgame {

constexpr float FRAME = 1.0f / 60.0f;

/// Runs frames until `done` holds (checked before each), at most `maxFrames`; its last answer.
inline bool RunUntil(engine::Runtime& rt, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        rt.Frame(FRAME);
    }
    return done();
}

template <class T>
T* Find(engine::Runtime& rt) {
    auto found = rt.GetWorld().FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
}

/// A gameplay scene followed by a handle taken while it lived: the next scene's controller may
/// be made at the address the last one left, so a bare pointer cannot tell them apart.
using GameplayHandle = engine::Ref<const game::PlaySceneController>;

/// The gameplay scene that follows `previous` once it is the main scene and no load is
/// running, or null when none came within `maxFrames`.
inline game::PlaySceneController* GameplayAfter(engine::Runtime& rt, const GameplayHandle& previous, int maxFrames) {
    game::PlaySceneController* next = nullptr;
    const bool found = RunUntil(
        rt,
        [&] {
            next = game::PlaySceneController::Instance();
            return next != nullptr && next != previous.Get() &&
                   game::Manager::MainSceneName() == game::PlaySceneController::GAMEPLAY_SCENE &&
                   !rt.Scenes().Busy();
        },
        maxFrames);
    return found ? next : nullptr;
}

} // namespace bootedgame
