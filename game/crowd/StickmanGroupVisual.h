#pragma once
// The bodies of a group: one pooled body per stickman, held together by a pull towards the
// group's centre every physics step (the crowd), or stood on a hexagonal formation (enemies),
// and thrown at the enemy in a melee.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/BrainState.h"

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace game {

class SingleStickmanController;

/// On the crowd's body parent, or on an enemy group's child. A physics group (the crowd) spawns
/// its bodies over physics steps, 41 per step, and pulls them towards its centre each step with
/// the pull computed in parallel; a formation group places them at once on a hexagonal lattice.
/// Bodies are never removed when the count drops: they leave one by one as they die.
class StickmanGroupVisual : public AbstractStickmanGroupVisual {
public:
    // --- Template values ----------------------------------------------------------------
    /// Pool template of the body (a SingleStickmanController body).
    std::string _stickmanPrefab;
    /// Pool template of the arrow shot in ranged mode.
    std::string _arrowPrefab;
    /// Physics group (the crowd) or formation group (enemies).
    bool _isUsingPhysics = true;
    /// Gain of the pull towards the centre, 1/s².
    float _forceToCenter = 50.0f;
    /// Acceleration of each body towards the enemy in a melee, world units / s².
    float _attackingForce = 130.0f;
    /// Bodies this group shows at most (MAX_SHOWN_BODIES unless a template or a benchmark
    /// says otherwise).
    int _maxShownBodies = MAX_SHOWN_BODIES;

    /// Bodies placed per physics step by a timed spawn.
    static constexpr int SPAWN_PER_STEP = 41;
    /// The most bodies one group shows; a larger count is carried by the number alone and
    /// bodies lost in a fight are replaced from it. A running frame with this many bodies costs
    /// about 3 ms headless (bench/crowd_bench), so the game stays playable at any count.
    static constexpr int MAX_SHOWN_BODIES = 1000;
    /// Seconds after a spawn before the per-step control resumes.
    static constexpr float SPAWN_SETTLE_SECONDS = 0.3f;
    /// Seconds a popping-in body takes to grow to full size.
    static constexpr float POP_IN_SECONDS = 0.05f;

    void OnDisable() override;
    void FixedUpdate() override;

    void UpdateGroupNumber(int stickmanNumber, bool updateGroupVisual) override;
    void ClearGroup() override;
    void RemoveSingleStickman(engine::GameObject* stickman) override;
    void SetGroupIdle() override {}
    void SetGroupMoving() override {}
    void SetGroupAttack(AbstractStickmansBrain* target, int attackLayer, bool isRange, int arrowsNumber,
                        float shootTime) override;
    /// Not supported by this visual.
    void SetGroupDie() override {}
    /// The mean position of the bodies (a last body's own position), or the visual's own with
    /// none. Enemies aim here: aiming a lone body's group instead, which creeps on during a
    /// fight while the body is pushed at the enemy, left the two sides apart for ever.
    glm::vec3 GetAttackTarget() const override;

    void SpawnNewStickmans(int addingNumber);
    void SetStickmanAction(SingleStickmanController* body, BrainState state);

    /// Living bodies; index 0 is the newest.
    size_t StickmanCount() const { return _stickmans.size(); }
    engine::GameObject* GetStickman(size_t index) const;
    /// Bodies a running timed spawn has still to place.
    int PendingSpawnCount() const { return _pendingSpawn; }
    bool IsSpawning() const { return isSpawnningStickmans; }
    int GetNumberOfArrows() const { return _numberOfArrows; }
    float GetTimePerAttack() const { return _timePerAttack; }
    AbstractStickmansBrain* GetAttackTargetGroup() const;
    /// Volleys started since the group was made.
    int VolleysFired() const { return _volleysFired; }

    bool isSpawnningStickmans = false;

private:
    struct Body {
        engine::Ref<engine::GameObject> object;
        SingleStickmanController* controller = nullptr; // on `object`: valid while it is
    };

    engine::Coroutine PhysicsSpawn(int addingNumber);
    void FormationSpawn(int addingNumber);
    engine::GameObject* TakeBody();
    void PullToCenter();
    void MeleeAttack();
    void RangedAttack();
    void DropDeadEntries();

    std::deque<Body> _stickmans;
    engine::Ref<AbstractStickmansBrain> _attackTarget;
    int _numberOfArrows = 0;
    float _timePerAttack = 0.0f;
    float _attackTimeCD = 5.0f;
    int _attackingLayer = 0;
    int _controllingStickmanIndex = 0;
    int _pendingSpawn = 0;
    int _volleysFired = 0;
    int _runningSpawns = 0;
    // Scratch of the pull job, rewritten every step (kept only to reuse the allocation).
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _forces;
    std::vector<uint8_t> _pullFlags;
};

} // namespace game
