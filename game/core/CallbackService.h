#pragma once
// The plain broadcast channel: its callbacks receive the service itself and usually ignore it.

#include "game/core/BaseService.h"

namespace game {

/// Used for the level-wide broadcasts such as "HorrorTheme" and "Finish".
class CallbackService : public BaseService<CallbackService> {};

} // namespace game
