#include "engine/physics/BulletDynamicsWorld.h"

namespace engine {

void BulletDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive())
            continue;
        // Velocities are integrated in the constraint solver, not here.
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void BulletDynamicsWorld::updateAabbs() {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btVector3 slack(LOOSE_SLACK, LOOSE_SLACK, LOOSE_SLACK);
    btBroadphaseInterface* broadphase = getBroadphase();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive())
            continue;
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (object->isStaticObject() || proxy == nullptr) {
            updateSingleAabb(object);
            continue;
        }
        // The box Bullet would file the body with (its swept box when continuous), as in
        // btCollisionWorld::updateSingleAabb.
        btVector3 lo, hi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
        lo -= threshold;
        hi += threshold;
        if (getDispatchInfo().m_useContinuous && object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
            !object->isStaticOrKinematicObject()) {
            btVector3 lo2, hi2;
            object->getCollisionShape()->getAabb(object->getInterpolationWorldTransform(), lo2, hi2);
            lo.setMin(lo2 - threshold);
            hi.setMax(hi2 + threshold);
        }
        if ((hi - lo).length2() >= btScalar(1e12)) {
            updateSingleAabb(object); // Bullet's own handling of a body gone astray
            continue;
        }
        const btVector3& keptLo = proxy->m_aabbMin;
        const btVector3& keptHi = proxy->m_aabbMax;
        const bool inside = keptLo.x() <= lo.x() && keptLo.y() <= lo.y() && keptLo.z() <= lo.z() &&
                            hi.x() <= keptHi.x() && hi.y() <= keptHi.y() && hi.z() <= keptHi.z();
        if (inside)
            broadphase->setAabb(proxy, btVector3(keptLo), btVector3(keptHi), m_dispatcher1);
        else
            broadphase->setAabb(proxy, lo - slack, hi + slack, m_dispatcher1);
    }
}

} // namespace engine
