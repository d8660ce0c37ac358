#pragma once
// The body of a tower enemy: a building that shoots volleys of arrows while the crowd comes
// closer and sinks into the ground by one step for every stickman that rams it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class EnemyController;

/// On the tower's root, next to its EnemyController and its solid collider (contact hooks reach
/// only the collider's own object). The group's count is the tower's hit points.
class TowerStickmanGroup : public engine::Component {
public:
    // --- Template values ----------------------------------------------------------------
    engine::Ref<engine::GameObject> _towerBody;
    engine::Ref<engine::GameObject> ShootPoint;
    std::string _arrowPrefab;
    float _towerHeight = 4.0f;
    /// Layer of the bodies that hurt the tower, and that its arrows hit.
    int _attackingLayer = 6;

    /// Sink per lost hit point: `_towerHeight` / the hit points at set-up.
    void SetUpGroup(EnemyController& brain);
    /// Puts the body at (0, step x hit points - height, 0): full height at full strength.
    void UpdateGroupNumber(int stickmanNumber);
    /// Arrows per volley (0 stops shooting) and seconds between volleys (0 keeps the last).
    void SetGroupAttack(engine::GameObject* target, int arrowsNumber, float shootTime);

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    float GetTowerHPStep() const { return _towerHPStep; }
    int GetNumberOfArrows() const { return _numberOfArrows; }
    int GetVolleysFired() const { return _volleys; }

private:
    void Shoot();

    engine::Ref<EnemyController> _brain;
    engine::Ref<engine::GameObject> _attackTarget;
    float _towerHPStep = 1.0f;
    int _numberOfArrows = 5;
    float _timePerAttack = 0.5f;
    float _attackTimeCD = 5.0f;
    int _volleys = 0;
};

} // namespace game
