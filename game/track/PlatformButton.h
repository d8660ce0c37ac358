#pragma once
// A button on the road: the first player stickman to step on it opens the object it is wired
// to (its IOpenableWithButton), with the button sound; later touches do nothing.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class PlatformButton : public engine::Component {
public:
    // Set by the template.
    engine::Ref<engine::GameObject> _ObjectToOpen;
    /// The cap that sinks when pressed (optional).
    engine::Ref<engine::GameObject> _cap;

    void OnTriggerEnter(engine::Collider& other) override;

    bool IsActivated() const { return _isActivated; }

private:
    bool _isActivated = false;
};

} // namespace game
