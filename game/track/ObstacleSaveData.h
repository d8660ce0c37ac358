#pragma once
// The level record of an obstacle: placement, size and how its model moves.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

/// Members are written in this order; stored levels spell the placement "Postion".
struct ObstacleSaveData {
    glm::vec3 Postion{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    /// The model's local positions at the two ends of its slide.
    glm::vec3 StartMoveTarget{0.0f};
    glm::vec3 EndMoveTarget{0.0f};
    /// Kept with the record; the first slide waits the template's delay.
    float DelayTime = 0.0f;
    /// Seconds per slide; zero or less: no slide.
    float MoveTime = 0.0f;
    /// Seconds of pause at each end of the slide.
    float StopTime = 0.0f;
    /// Quarter turns per second about the vertical axis; the sign gives the sense, 0 no spin.
    float RotationSpeed = 0.0f;
    /// Animated obstacles: rest after "stop", and time from "start" to "stop".
    float TimeBetweenAction = 0.0f;
    float TimeWaitAfterAction = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("Postion", Postion);
        v("Rotation", Rotation);
        v("Scale", Scale);
        v("StartMoveTarget", StartMoveTarget);
        v("EndMoveTarget", EndMoveTarget);
        v("DelayTime", DelayTime);
        v("MoveTime", MoveTime);
        v("StopTime", StopTime);
        v("RotationSpeed", RotationSpeed);
        v("TimeBetweenAction", TimeBetweenAction);
        v("TimeWaitAfterAction", TimeWaitAfterAction);
    }
};

} // namespace game
