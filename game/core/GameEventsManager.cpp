/*
 * Forwards each registration, removal, raise and count to the callback list stored under the
 * event's id, with separate maps for global and gameplay events. Only registering inserts into a
 * map; the other operations look the id up and do nothing, or answer 0, when it is absent.
 */
#include "game/core/GameEventsManager.h"

namespace game {

void GameEventsManager::RegisterGlobalEvent(GlobalEvents eventID, const GlobalCallback& callback) {
    _globalEventDictionary[eventID].Add(callback);
}

void GameEventsManager::RegisterGamePlayEvent(GamePlayEvents eventID, const GamePlayCallback& callback) {
    _gameplayEventDictionary[eventID].Add(callback);
}

void GameEventsManager::UnRegisterGlobalEvent(GlobalEvents eventID, const GlobalCallback& callback) {
    // Uses find because operator[] would insert an empty list, making HasEntry true for an event
    // that was never registered.
    auto it = _globalEventDictionary.find(eventID);
    if (it != _globalEventDictionary.end())
        it->second.RemoveLast(callback);
}

void GameEventsManager::UnRegisterGamePlayEvent(GamePlayEvents eventID, const GamePlayCallback& callback) {
    auto it = _gameplayEventDictionary.find(eventID);
    if (it != _gameplayEventDictionary.end())
        it->second.RemoveLast(callback);
}

void GameEventsManager::TriggerGlobalEvent(GlobalEvents eventID) {
    auto it = _globalEventDictionary.find(eventID);
    if (it != _globalEventDictionary.end())
        it->second.Invoke();
}

void GameEventsManager::TriggerGamePlayEvent(GamePlayEvents eventID, const std::any& eventData) {
    // A listener may register for a new event during Invoke: inserting into a std::map leaves this
    // iterator and its list valid.
    auto it = _gameplayEventDictionary.find(eventID);
    if (it != _gameplayEventDictionary.end())
        it->second.Invoke(eventData);
}

size_t GameEventsManager::ListenerCount(GlobalEvents eventID) const {
    auto it = _globalEventDictionary.find(eventID);
    return it == _globalEventDictionary.end() ? 0 : it->second.Count();
}

size_t GameEventsManager::ListenerCount(GamePlayEvents eventID) const {
    auto it = _gameplayEventDictionary.find(eventID);
    return it == _gameplayEventDictionary.end() ? 0 : it->second.Count();
}

} // namespace game
