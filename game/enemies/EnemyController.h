#pragma once
// An enemy group standing on the road: its record, its bodies in formation, the count label,
// and the fight with the crowd when the crowd comes within reach.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/enemies/CrowdTargets.h"
#include "game/enemies/EnemyData.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/IStageObject.h"

namespace engine {
class GameObject;
class SphereCollider;
namespace ui {
class WorldText;
}
} // namespace engine

namespace game {

class EnemyStickman;

/// The state of an enemy group: standing, fighting, or wiped out.
enum class EnemyState { Idle, Attack, Died };

/// On the root of an enemy template, next to the detection sphere (a trigger: contact hooks
/// reach only the collider's own object). Built by the level maker, imported, set up at Start.
/// The count is the truth: each body's death lowers it by exactly one; at zero the group dies
/// once, tells the crowd and hides itself.
class EnemyController : public engine::Component, public IStageObject {
public:
    // --- Template values ----------------------------------------------------------------
    std::string _objectID = "EnemyGroup";
    /// Pool template of one body.
    std::string _stickmanTemplate;
    /// Reach of a melee group.
    float fightDistance = 13.0f;
    /// Room between neighbouring bodies of the formation.
    float _formationSpacing = 0.6f;
    /// Acceleration that pulls the fighting bodies at the crowd, units/s².
    float _attackingForce = 130.0f;
    engine::Ref<engine::ui::WorldText> _countLabel;
    /// Archers and towers: they shoot from afar first, then rush (a tower stops shooting).
    bool _isRange = false;
    /// Pool template of the arrows a ranged group shoots.
    std::string _arrowTemplate;

    /// Reach at which a ranged group starts shooting.
    static constexpr float RANGED_REACH = 35.0f;

    // --- IStageObject -------------------------------------------------------------------
    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;
    void ReSetUpEnemyParameters();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Spawns the bodies for the count in formation and shows the count.
    void SetUp();
    /// The crowd came within reach: the fight starts (once).
    void Attack(IPlayerCrowd& crowd);
    /// One body died: the count drops by one; at zero the group dies.
    void RemoveSingleStickman();
    /// The crowd was wiped out: the survivors stand still.
    void Celebrrate();
    void Die();

    /// The places of `count` bodies: the centre, then rings of 6, 12, 18, ... around it.
    static std::vector<glm::vec3> FormationFor(int count, float spacing);

    int GetNumberOfStickman() const { return _numberOfStickman; }
    EnemyState GetState() const { return _state; }
    bool IsFighting() const { return _state == EnemyState::Attack; }
    bool IsDetectedPlayer() const { return _detectedPlayer; }
    /// A ranged group between its first detection and its rush.
    bool IsShooting() const { return _isShooting; }
    bool IsRushing() const { return _isRushing; }
    int GetVolleysFired() const { return _volleys; }
    float GetDetectionRadius() const;
    const EnemyData& GetEnemyData() const { return _customEnemyData; }
    int GetLivingBodies() const;

private:
    void RefreshLabel();
    /// The crowd came within half the melee reach of a shooting group: volleys stop, the
    /// harmless bodies (or the crowd, at a tower) charge.
    void Rush();
    void ShootVolley();

    EnemyData _customEnemyData;
    int _numberOfStickman = 0;
    int _numberOfArrow = 0;
    float _timePerAttack = 1.0f;
    EnemyState _state = EnemyState::Idle;
    bool _detectedPlayer = false;
    bool _isSetUp = false;
    bool _isShooting = false;
    bool _isRushing = false;
    float _attackTimeCD = 0.0f;
    int _volleys = 0;
    engine::SphereCollider* _detectionCollier = nullptr; // on this object
    std::vector<engine::Ref<EnemyStickman>> _bodies;
    engine::Ref<IPlayerCrowd> _crowd; // the crowd fought
    CrowdTargets _targets;            // the crowd's living bodies, read each step of the charge
};

} // namespace game
