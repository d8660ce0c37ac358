#pragma once
// The trigger volume over a hole in the road or under a bridge: stickmen inside it without road
// under them (and not in a jump) drop and vanish, each lowering the crowd's count once. A body
// that entered over road (a bridge segment, the far edge of a jump) is watched every physics
// step while it stays inside, so it falls the moment its footing slides away or it lands short.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class FallDetector : public engine::Component {
public:
    /// Puts its own object on the default layer, so only bodies, not the road, meet it.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// Drops the watched bodies that have lost their footing.
    void FixedUpdate() override;

    /// Bodies inside and still standing.
    size_t WatchedCount() const { return _inside.size(); }

private:
    /// True when the body started its fall (and needs no more watching).
    static bool TryFall(engine::GameObject& body);

    std::vector<engine::Ref<engine::GameObject>> _inside;
};

} // namespace game
