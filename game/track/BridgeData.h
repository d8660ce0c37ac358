#pragma once
// The level records of the two bridges.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// A sliding bridge. Members are written in this order; "Postion" is the stored spelling.
struct BridgeData {
    glm::vec3 Postion{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t NumberOfBridge = 3;
    /// Segment size: x across the road, y along it.
    glm::vec2 BridgeSize{7.0f, 3.0f};
    /// Half the sideways travel.
    float MoveDistance = 4.0f;
    /// Seconds from one side to the other.
    float TimePerLoop = 2.0f;
    /// Start delay between consecutive segments.
    float TimeDelayBetweenBridge = 0.5f;

    template <class V>
    void Visit(V& v) {
        v("Postion", Postion);
        v("Rotation", Rotation);
        v("NumberOfBridge", NumberOfBridge);
        v("BridgeSize", BridgeSize);
        v("MoveDistance", MoveDistance);
        v("TimePerLoop", TimePerLoop);
        v("TimeDelayBetweenBridge", TimeDelayBetweenBridge);
    }
};

/// A drawbridge lowered by its button. Members are written in this order.
struct OpenableBridgeData {
    glm::vec3 Postion{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The button's position relative to the bridge.
    glm::vec3 ButtonLocalPostion{0.0f, 0.0f, -10.0f};
    float BridgeLength = 10.0f;

    template <class V>
    void Visit(V& v) {
        v("Postion", Postion);
        v("Rotation", Rotation);
        v("ButtonLocalPostion", ButtonLocalPostion);
        v("BridgeLength", BridgeLength);
    }
};

} // namespace game
