#pragma once
// A trigger after a ranger pad's stretch: the crowd's body passing it turns the crowd back into
// fighters, in case it left the stretch without the stretch noticing.

#include "engine/core/Component.h"

namespace game {

class RangerPadFinishDetector : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
