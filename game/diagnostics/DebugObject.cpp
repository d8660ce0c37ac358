#include "game/diagnostics/DebugObject.h"

#include "engine/core/GameObject.h"
#include "game/diagnostics/DebugManager.h"

namespace game {

void DebugObject::Start() {
    if (!DebugManager::IsDevelopmentBuild())
        Owner().SetActive(false);
}

} // namespace game
