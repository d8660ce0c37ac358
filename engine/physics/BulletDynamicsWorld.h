#pragma once
// Bullet's discrete dynamics world, with the one per-body loop that ignores sleep made to skip
// sleeping bodies.

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's world as PhysicsWorld uses it. Each step Bullet damps and predicts the motion of
/// every dynamic body, asleep or not. A sleeping body has no velocity (Bullet zeroes it when the
/// body falls asleep, and anything that gives it one wakes it), so the damping changes nothing
/// and the prediction only rewrites the pose it already has; a level's enemies wait asleep by
/// the hundred, and that loop was most of the cost of their waiting. Here it runs for awake
/// bodies only; everything else is Bullet's own.
class BulletDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

} // namespace engine
