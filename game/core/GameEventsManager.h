#pragma once
// The process-wide event bus through which the play session announces the level's lifecycle
// and the settings screen announces a change of settings.

#include <any>
#include <cstddef>
#include <cstdint>
#include <map>

#include "game/core/CallbackList.h"
#include "game/core/Singleton.h"

namespace game {

/// Events not tied to a level.
enum class GlobalEvents : int32_t {
    OnSettingChanged = 0, ///< the settings screen toggled sound, music or vibration
};

/// Events of one level, raised by the play scene controller as the first step of each change.
enum class GamePlayEvents : int32_t {
    OnLevelStarted = 0,  ///< first touch of the level
    OnReachEndLevel = 1, ///< the crowd reached the level's ending
    OnLevelWin = 2,
    OnLevelLose = 3,
};

/// Listeners are called synchronously, in registration order, on the raiser's thread, before
/// the raising operation goes on. The list called is the one at the start of the raise: a
/// listener that registers or unregisters during it changes only later raises. A listener
/// that throws stops the ones after it and the exception reaches the raiser (the engine's hook
/// guard then logs it). Main thread only. Listeners register when set up and unregister when
/// destroyed with an equal callback (see Callback), so a reloaded scene leaves nothing behind.
class GameEventsManager : public Singleton<GameEventsManager> {
public:
    using GlobalCallback = Callback<>;
    /// The payload is any object; every raise in the game passes none (an empty std::any).
    using GamePlayCallback = Callback<const std::any&>;

    /// Appends `callback` to the event's list (creating the entry on first use).
    void RegisterGlobalEvent(GlobalEvents eventID, const GlobalCallback& callback);
    void RegisterGamePlayEvent(GamePlayEvents eventID, const GamePlayCallback& callback);
    /// Removes the last callback equal to `callback`; nothing happens when none is. The entry
    /// stays even when its list becomes empty.
    void UnRegisterGlobalEvent(GlobalEvents eventID, const GlobalCallback& callback);
    void UnRegisterGamePlayEvent(GamePlayEvents eventID, const GamePlayCallback& callback);
    /// Calls every listener of the event; an event with no listeners does nothing.
    void TriggerGlobalEvent(GlobalEvents eventID);
    void TriggerGamePlayEvent(GamePlayEvents eventID, const std::any& eventData = {});

    /// Number of callbacks registered for the event (diagnostics and tests).
    size_t ListenerCount(GlobalEvents eventID) const;
    size_t ListenerCount(GamePlayEvents eventID) const;
    /// Whether the event has an entry (it is created by the first registration).
    bool HasEntry(GlobalEvents eventID) const { return _globalEventDictionary.count(eventID) != 0; }
    bool HasEntry(GamePlayEvents eventID) const { return _gameplayEventDictionary.count(eventID) != 0; }

private:
    std::map<GlobalEvents, CallbackList<>> _globalEventDictionary;
    std::map<GamePlayEvents, CallbackList<const std::any&>> _gameplayEventDictionary;
};

} // namespace game
