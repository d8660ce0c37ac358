#pragma once
// Bullet's hashed pair cache with a cheaper removal of a body's pairs when it leaves the world.

#include <vector>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

/// Bullet removes a leaving body's pairs with two walks over every pair in the scene, each
/// calling a virtual callback per pair, which makes every pooled stickman that leaves the world
/// cost O(pairs in the scene) twice over. This cache does one tight walk: removing a collision
/// object always cleans the proxy's pairs and then destroys it, and the destroy step frees each
/// pair's contact algorithm anyway, so the separate clean walk is skipped. Keeping a partner
/// list per body would make removal O(pairs of the body), but it costs more on every step of a
/// jostling crowd than it saves (measured in bench/physics_bench.cpp).
class PhysicsPairCache : public btHashedOverlappingPairCache {
public:
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    /// Only ever called right before the proxy is destroyed, whose removal cleans every pair.
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    std::vector<btBroadphaseProxy*> _partners; // reused
};

} // namespace engine
