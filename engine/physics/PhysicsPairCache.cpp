/*
 * Removes a leaving proxy's pairs in two phases: one walk collects its partners, then each pair is
 * deleted by its two proxies.
 */
#include "engine/physics/PhysicsPairCache.h"

namespace engine {

void PhysicsPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                             btDispatcher* dispatcher) {
    _partners.clear();
    const btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        if (pair.m_pProxy0 == proxy)
            _partners.push_back(pair.m_pProxy1);
        else if (pair.m_pProxy1 == proxy)
            _partners.push_back(pair.m_pProxy0);
    }
    // Kept out of the walk above because removing a pair moves the last one into its place, which
    // the index would skip.
    for (btBroadphaseProxy* partner : _partners)
        removeOverlappingPair(proxy, partner, dispatcher);
}

void PhysicsPairCache::cleanProxyFromPairs(btBroadphaseProxy* /*proxy*/, btDispatcher* /*dispatcher*/) {}

} // namespace engine
