/*
 * Keeps a list of pooled bodies in line with a group's number and steers them each physics step. A
 * rise in the number leads to a timed spawn for a physics group or an immediate formation for the
 * others, and both take their bodies through TakeBody. FixedUpdate then reads the brain's state
 * and pulls the bodies together, fires volleys or pushes them at the target that SetGroupAttack
 * stored. Steering rests while a timed spawn runs or settles. Entries hold references that turn
 * null when a body is destroyed, so each walk tests them before use.
 */
#include "game/crowd/StickmanGroupVisual.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/crowd/AbstractStickmansBrain.h"
#include "game/crowd/ArrowVolley.h"
#include "game/crowd/CrowdPull.h"
#include "game/crowd/MathUtils.h"
#include "game/crowd/SingleStickmanController.h"

namespace game {

engine::GameObject* StickmanGroupVisual::GetStickman(size_t index) const {
    return index < _stickmans.size() ? _stickmans[index].object.Get() : nullptr;
}

AbstractStickmansBrain* StickmanGroupVisual::GetAttackTargetGroup() const {
    return _attackTarget.Get();
}

void StickmanGroupVisual::OnDisable() {
    // Timed spawns end with the component; what they had left to place is no longer owed.
    _pendingSpawn = 0;
    _runningSpawns = 0;
    isSpawnningStickmans = false;
}

void StickmanGroupVisual::UpdateGroupNumber(int stickmanNumber, bool /*updateGroupVisual*/) {
    // Bodies a running spawn has yet to place already count, so a second rise during a spawn
    // still ends at one body per stickman.
    const int have = static_cast<int>(_stickmans.size()) + _pendingSpawn;
    // With a cap of 1000, 30 bodies standing and 10 pending, a number of 50 asks for 10 more. A
    // cap below 1 counts as 1, and a lower number gives a negative result, which spawns nothing.
    const int missing = std::min(stickmanNumber, std::max(_maxShownBodies, 1)) - have;
    if (missing > 0)
        SpawnNewStickmans(missing);
}

void StickmanGroupVisual::SpawnNewStickmans(int addingNumber) {
    if (addingNumber <= 0)
        return;
    if (_stickmanPrefab.empty()) {
        engine::Log::Error("StickmanGroupVisual '" + Owner().Name() + "': no body template to spawn from");
        return;
    }
    // The physics path places bodies from a coroutine, which ends with the component, so it is
    // refused while inactive. The formation path finishes within this call and needs no such test.
    if (_isUsingPhysics) {
        if (!IsActiveAndEnabled()) {
            engine::Log::Error("StickmanGroupVisual '" + Owner().Name() +
                               "': cannot spawn bodies while inactive");
            return;
        }
        // Counted before the coroutine starts, because PhysicsSpawn takes one off for each body it
        // tries.
        _pendingSpawn += addingNumber;
        StartCoroutine(PhysicsSpawn(addingNumber));
    } else {
        FormationSpawn(addingNumber);
    }
}

// Returns a body parented to this visual and already set up for the group's brain, or null.
// Callers rely on a returned body having a controller, and they add it to the list themselves.
engine::GameObject* StickmanGroupVisual::TakeBody() {
    engine::GameObject* body = GetRuntime().Pool().Spawn(_stickmanPrefab, GetTransform().Position(),
                                                         GetTransform().Rotation(), &GetTransform());
    if (body == nullptr)
        return nullptr;
    if (auto* controller = body->GetComponent<SingleStickmanController>()) {
        controller->SetUpStickman(_groupBrain.Get());
        return body;
    }
    engine::Log::Error("StickmanGroupVisual: template '" + _stickmanPrefab +
                       "' has no SingleStickmanController");
    // The body was already taken from the pool, so it goes back before the failure is reported to
    // the caller.
    GetRuntime().Pool().Despawn(body);
    return nullptr;
}

engine::Coroutine StickmanGroupVisual::PhysicsSpawn(int addingNumber) {
    ++_runningSpawns;
    isSpawnningStickmans = true;
    // Decided once, before the first body is added: the bodies of a spawn into an empty group
    // appear at full size, while later reinforcements grow from zero.
    const bool animating = !_stickmans.empty();
    int placedThisStep = 0;
    for (int i = 0; i < addingNumber; ++i) {
        // Taken off even if TakeBody fails, so a failed body does not stay counted as pending and
        // block later rises.
        --_pendingSpawn;
        engine::GameObject* body = TakeBody();
        if (body == nullptr)
            continue;
        glm::vec3 at = GetTransform().Position();
        // The first two bodies start on the centre itself; from the third on, a random offset
        // keeps them from stacking on one point.
        if (_stickmans.size() >= 2)
            at += MathUtils::GetRandomCirclePos(1.0f, GetRuntime().GetRandom());
        body->GetTransform().SetPosition(at);
        if (animating) {
            body->GetTransform().SetLocalScale(glm::vec3(0.0f));
            engine::Tweens::DOScale(body->GetTransform(), 1.0f, POP_IN_SECONDS);
        }
        _stickmans.push_front(Body{body, body->GetComponent<SingleStickmanController>()});
        // A spawn of 100 places 41, waits a step, places 41, waits again and places the last 18.
        // Only bodies really placed count towards the 41.
        if (++placedThisStep >= SPAWN_PER_STEP) {
            placedThisStep = 0;
            co_await engine::WaitForFixedUpdate();
        }
    }
    // A lone body has no neighbours to balance against, so it is set exactly on the visual's
    // origin.
    if (_stickmans.size() == 1)
        if (auto* only = _stickmans.front().object.Get())
            only->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    co_await engine::WaitForSeconds(SPAWN_SETTLE_SECONDS);
    // Spawns can overlap; the flag falls only when the last of them has settled, so an early
    // finisher does not resume steering while another still places bodies.
    if (--_runningSpawns <= 0) {
        _runningSpawns = 0;
        isSpawnningStickmans = false;
    }
}

void StickmanGroupVisual::FormationSpawn(int addingNumber) {
    for (int i = 0; i < addingNumber; ++i) {
        engine::GameObject* body = TakeBody();
        if (body == nullptr)
            continue;
        body->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        Body entry{body, body->GetComponent<SingleStickmanController>()};
        // The first two bodies stay at the back in order of arrival and later ones go in front: A,
        // B, then C gives C, A, B. The order matters because places are handed out by index.
        if (_stickmans.size() >= 2)
            _stickmans.push_front(entry);
        else
            _stickmans.push_back(entry);
    }
    // The whole group is laid out again, old bodies included, since the lattice is computed for
    // the full list.
    const std::vector<glm::vec3> places = MathUtils::GetStickmanFormationPos(_stickmans, 1.0f);
    for (size_t i = 0; i < _stickmans.size() && i < places.size(); ++i)
        if (auto* body = _stickmans[i].object.Get())
            body->GetTransform().SetLocalPosition(places[i]);
}

// Only forgets the entry; the body itself is not returned to the pool here, unlike in ClearGroup.
void StickmanGroupVisual::RemoveSingleStickman(engine::GameObject* stickman) {
    auto it = std::find_if(_stickmans.begin(), _stickmans.end(),
                           [stickman](const Body& b) { return b.object.Get() == stickman; });
    if (it != _stickmans.end())
        _stickmans.erase(it);
}

void StickmanGroupVisual::ClearGroup() {
    engine::ObjectPool& pool = GetRuntime().Pool();
    for (const Body& b : _stickmans)
        if (auto* body = b.object.Get())
            pool.Despawn(body);
    _stickmans.clear();
}

// Stores the orders that RangedAttack and MeleeAttack read on later steps. It does not start the
// fight: that waits for the brain's state to become Attack.
void StickmanGroupVisual::SetGroupAttack(AbstractStickmansBrain* target, int attackLayer, bool isRange,
                                         int arrowsNumber, float shootTime) {
    _attackTarget = target;
    _isRange = isRange;
    _attackingLayer = attackLayer;
    // Zero arrows means one per body, counted now and not updated as bodies fall.
    _numberOfArrows = arrowsNumber != 0 ? arrowsNumber : static_cast<int>(_stickmans.size());
    _timePerAttack = std::clamp(shootTime, 0.5f, 10.0f);
    if (_isUsingPhysics)
        return; // the crowd's bodies never kill on contact: the enemy's bodies settle each touch
    for (const Body& b : _stickmans) {
        if (b.object.Get() == nullptr || b.controller == nullptr)
            continue;
        b.controller->SetAllowForImpactEnable(attackLayer);
        // A kinematic body ignores forces, so it must be released before MeleeAttack can push it.
        if (auto* rb = b.controller->GetRigidbody())
            rb->SetKinematic(false);
        if (isRange)
            b.controller->RemoveStickmanDamage();
    }
}

// Divides by the bodies found present, not by the list's size, so destroyed entries do not drag
// the mean towards the world origin.
glm::vec3 StickmanGroupVisual::GetAttackTarget() const {
    glm::vec3 sum(0.0f);
    size_t n = 0;
    for (const Body& b : _stickmans)
        if (auto* body = b.object.Get()) {
            sum += body->GetTransform().Position();
            ++n;
        }
    return n > 0 ? sum / static_cast<float>(n) : GetTransform().Position();
}

void StickmanGroupVisual::SetStickmanAction(SingleStickmanController* body, BrainState state) {
    if (body == nullptr)
        return;
    switch (state) {
    case BrainState::Idle:
        body->SetStickmanIdle(_isRange);
        break;
    case BrainState::Run:
        body->SetStickmanRun(_isRange);
        break;
    case BrainState::Attack:
        body->SetStickmanAttack();
        break;
    case BrainState::Died:
        break;
    }
}

void StickmanGroupVisual::DropDeadEntries() {
    // Bodies destroyed with their scene read absent; forget them.
    std::erase_if(_stickmans, [](const Body& b) { return b.object.Get() == nullptr; });
}

void StickmanGroupVisual::FixedUpdate() {
    // This also holds back attacks, not just the pull, until the settle time has passed.
    if (isSpawnningStickmans || _isStopControlling || _stickmans.empty())
        return;
    AbstractStickmansBrain* brain = _groupBrain.Get();
    if (brain == nullptr)
        return;
    if (brain->GetBrainState() != BrainState::Attack) {
        if (_isUsingPhysics)
            PullToCenter();
    } else if (_isRange) {
        RangedAttack();
    } else {
        MeleeAttack();
    }
}

void StickmanGroupVisual::PullToCenter() {
    const size_t n = _stickmans.size();
    if (auto* physics = GetRuntime().GetSystem<engine::PhysicsWorld>()) {
        // One call for the whole group: the physics world pulls every body that is a child of
        // this visual, as part of its crowd solver's pass (dying bodies have let go).
        // No walk of the bodies here: the count is all the pull needs (entries of bodies
        // destroyed with their scene are dropped by the fight's walk).
        physics->PullChildrenToCentre(GetTransform(), _forceToCenter, CrowdCoreRadius(n));
        return;
    }
    // Without a physics world the pull is computed here. The three arrays share the index of the
    // body list, so a destroyed body still fills its slot, with the centre as its position.
    _positions.resize(n);
    _forces.resize(n);
    _pullFlags.resize(n);
    bool stale = false;
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* body = _stickmans[i].object.Get();
        stale |= body == nullptr;
        _positions[i] = body != nullptr ? body->GetTransform().Position() : GetTransform().Position();
    }
    const glm::vec3 centre = GetTransform().Position();
    ComputeCrowdPull(_positions, centre, _forceToCenter, CrowdCoreRadius(n), _forces, _pullFlags);
    for (size_t i = 0; i < n; ++i)
        if (_pullFlags[i] != 0 && _stickmans[i].controller != nullptr &&
            _stickmans[i].object.Get() != nullptr)
            _stickmans[i].controller->AddForceToTarget(_forces[i]);
    // Dropped only after the forces are handed out, since erasing earlier would shift the bodies
    // against their forces.
    if (stale)
        DropDeadEntries();
}

void StickmanGroupVisual::RangedAttack() {
    // The timer starts at 5 and runs only in a ranged attack. With 2 seconds per attack the first
    // volley leaves on the first step; with 10 it waits about 5 seconds more.
    _attackTimeCD += GetRuntime().GetTime().DeltaTime();
    if (_attackTimeCD < _timePerAttack)
        return;
    // Reset before the template check, so a missing arrow template is logged once per attack
    // interval and not on every step.
    _attackTimeCD = 0.0f;
    if (_arrowPrefab.empty()) {
        engine::Log::Error("StickmanGroupVisual '" + Owner().Name() + "': ranged without an arrow template");
        return;
    }
    ArrowVolleyOrder order;
    order.arrowTemplate = _arrowPrefab;
    order.shooter = &Owner();
    order.brain = _groupBrain;
    AbstractStickmansBrain* target = _attackTarget.Get();
    order.target = target != nullptr ? target->GetGroupPositionObject() : nullptr;
    order.arrowCount = _numberOfArrows;
    order.hitLayer = _attackingLayer;
    ++_volleysFired;
    StartCoroutine(ArrowVolley::Fire(std::move(order)));
}

void StickmanGroupVisual::MeleeAttack() {
    AbstractStickmansBrain* target = _attackTarget.Get();
    if (target == nullptr)
        return;
    const glm::vec3 aim = target->GetGroupPosForAttack();
    bool stale = false;
    for (const Body& b : _stickmans) {
        engine::GameObject* body = b.object.Get();
        stale |= body == nullptr;
        if (body == nullptr || b.controller == nullptr)
            continue;
        const glm::vec3 delta = aim - body->GetTransform().Position();
        const float distance = glm::length(delta);
        // An offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8), or a push of (78, 0, 104)
        // at the default 130. A body already on the aim point gets no push instead of a division
        // by zero.
        const glm::vec3 direction = distance > 1e-5f ? delta / distance : glm::vec3(0.0f);
        b.controller->AddForceToTarget(direction * _attackingForce);
    }
    // Erasing inside the loop would invalidate its iterators.
    if (stale)
        DropDeadEntries();
}

} // namespace game
