#pragma once
// Bullet's discrete dynamics world, with the one per-body loop that ignores sleep made to skip
// sleeping bodies, and moving bodies filed in the broadphase in loose boxes.

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's world as PhysicsWorld uses it. Each step Bullet damps and predicts the motion of
/// every dynamic body, asleep or not. A sleeping body has no velocity (Bullet zeroes it when the
/// body falls asleep, and anything that gives it one wakes it), so the damping changes nothing
/// and the prediction only rewrites the pose it already has; a level's enemies wait asleep by
/// the hundred, and that loop was most of the cost of their waiting. Here it runs for awake
/// bodies only.
///
/// Bullet also re-files every moving body in its broadphase tree at every step in which it
/// leaves the box it was filed with, which is a few hundredths of a unit larger than the body:
/// a crowd carried up the stairs or jumping a gap is a thousand bodies taken out of the tree
/// and put back every step. Here a moving body is filed in a box LOOSE_SLACK larger on every
/// side, and while it stays inside that box it keeps it (the broadphase is still told, so it
/// stays among the moving bodies whose new pairs are looked for). The broadphase's pairs are
/// a superset of the touching ones either way; what touches is decided by the exact shapes.
class BulletDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Room on every side of a moving body's box in the broadphase, in world units.
    static constexpr btScalar LOOSE_SLACK = btScalar(0.25);

    void updateAabbs() override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

} // namespace engine
