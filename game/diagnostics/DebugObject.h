#pragma once
// Marks a debug-only object: outside a development build it switches itself off.

#include "engine/core/Component.h"

namespace game {

class DebugObject : public engine::Component {
public:
    /// First active: deactivates the object unless this is a development build.
    void Start() override;
};

} // namespace game
