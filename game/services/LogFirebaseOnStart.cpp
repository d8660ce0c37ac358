/*
 * Sends one analytics record from Start, with m_Type choosing between event and screen view.
 */
#include "game/services/LogFirebaseOnStart.h"

#include "game/services/FirebaseManager.h"

namespace game {

void LogFirebaseOnStart::Start() {
    if (m_Type == Type::LogEvent)
        FirebaseManager::LogEvent(eventName);
    else
        FirebaseManager::LogScreenView(eventName, screenClass);
}

} // namespace game
