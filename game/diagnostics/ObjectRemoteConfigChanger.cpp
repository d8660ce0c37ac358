/*
 * Activates one fixed entry's object at creation; index 1 needs two entries, so a list of one
 * already takes the warning path.
 */
#include "game/diagnostics/ObjectRemoteConfigChanger.h"

#include "engine/log/Log.h"

namespace game {

void ObjectRemoteConfigChanger::Awake() {
    if (dataSet.size() <= CHOSEN_ENTRY) {
        engine::Log::Warning("ObjectRemoteConfigChanger on " + Owner().Name() + " has no entry " +
                             std::to_string(CHOSEN_ENTRY) + "; nothing switched on");
        return;
    }
    if (engine::GameObject* item = dataSet[CHOSEN_ENTRY].CoresspondingItem.Get())
        item->SetActive(true);
}

} // namespace game
