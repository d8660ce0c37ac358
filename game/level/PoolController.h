#pragma once
// Fills the gameplay scene's object pools with resting copies ahead of play, a few a frame,
// so the first waves of bodies, enemies and arrows spawn without building anything.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace game {

/// One pool to fill: the template whose pool it is, how many copies to add, and how many to
/// build before waiting for the next frame.
struct SinglePoolObject {
    std::string Pool;
    int32_t PreloadAmount = 0;
    int32_t LoadAmountPerFrame = 1;
};

/// When first active, starts a sequence: wait one frame; then for each entry in order build
/// PreloadAmount resting copies, waiting a frame after every LoadAmountPerFrame of them (0 or 1:
/// one a frame); the next entry goes on in the same frame with its count at 0. An entry of 0
/// copies builds nothing and does not wait.
class PoolController : public engine::Component {
public:
    std::vector<SinglePoolObject> _preloadPools;

    void Start() override;
    /// Whether every entry is done.
    bool IsDone() const { return _done; }
    /// Copies built so far.
    int32_t Created() const { return _created; }

private:
    engine::Coroutine Preload();
    bool _done = false;
    int32_t _created = 0;
};

} // namespace game
