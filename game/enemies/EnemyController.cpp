/*
 * Runs an enemy group from its record to its death. Import fills the count and attack values,
 * Start spawns the bodies and sizes the detection sphere, and contact with the crowd calls Attack.
 * A melee group charges at once; a ranged one fires volleys from Update until the crowd is near,
 * then Rush switches it to the charge, which FixedUpdate drives. The state gates both update
 * loops, and the count, not the list of bodies, decides when the group dies.
 */
#include "game/enemies/EnemyController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/WorldText.h"
#include "game/core/GameConstants.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/TowerStickmanGroup.h"
#include "game/level/IArrow.h"
#include "game/services/SoundVibration.h"
#include "game/level/PlaySceneController.h"

namespace game {

// Ring r holds 6r places at radius r times `spacing`, which keeps neighbours about one spacing
// apart. The last ring may stay partly filled, starting from angle 0: a count of 10 gives the
// centre, 6 places on ring 1 and 3 on ring 2, at 0, 30 and 60 degrees.
std::vector<glm::vec3> EnemyController::FormationFor(int count, float spacing) {
    std::vector<glm::vec3> places;
    if (count <= 0)
        return places;
    places.emplace_back(0.0f);
    for (int ring = 1; static_cast<int>(places.size()) < count; ++ring) {
        const int around = 6 * ring;
        for (int k = 0; k < around && static_cast<int>(places.size()) < count; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(around);
            places.emplace_back(std::cos(angle) * ring * spacing, 0.0f, std::sin(angle) * ring * spacing);
        }
    }
    return places;
}

void EnemyController::ImportData(const std::string& data) {
    // Reading starts from a fresh record, so an earlier import's values are not the starting
    // point.
    _customEnemyData = EnemyData{};
    engine::ReadJsonText(data, _customEnemyData, "enemy group record");
    ReSetUpEnemyParameters();
}

// Must run before SetUp to shape the group: SetUp spawns bodies once, so a later call changes the
// count but neither the bodies nor the label. A negative count becomes 0.
void EnemyController::ReSetUpEnemyParameters() {
    GetTransform().SetPosition(_customEnemyData.Postion);
    GetTransform().SetRotation(_customEnemyData.Rotation);
    _numberOfStickman = std::max(0, _customEnemyData.NumberOfStickman);
    _numberOfArrow = _customEnemyData.NumberOfArrow;
    _timePerAttack = _customEnemyData.TimePerAttack;
}

void EnemyController::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    _customEnemyData.Postion = GetTransform().Position();
    _customEnemyData.Rotation = GetTransform().Rotation();
    // The live count is written, so an export after losses records only what is left.
    _customEnemyData.NumberOfStickman = _numberOfStickman;
    _customEnemyData.NumberOfArrow = _numberOfArrow;
    _customEnemyData.TimePerAttack = _timePerAttack;
    id = _objectID;
    data = engine::WriteJsonText(_customEnemyData);
}

void EnemyController::Start() {
    SetUp();
    _detectionCollier = Owner().GetComponent<engine::SphereCollider>();
    if (_detectionCollier != nullptr)
        _detectionCollier->SetRadius(_isRange ? RANGED_REACH : fightDistance);
    if (TowerStickmanGroup* tower = Owner().GetComponent<TowerStickmanGroup>())
        tower->SetUpGroup(*this);
}

float EnemyController::GetDetectionRadius() const {
    return _detectionCollier != nullptr ? _detectionCollier->Radius() : 0.0f;
}

void EnemyController::SetUp() {
    if (_isSetUp)
        return;
    _isSetUp = true;
    engine::ObjectPool& pool = GetRuntime().Pool();
    if (_stickmanTemplate.empty()) { // a tower: its hit points have no bodies
        RefreshLabel();
        return;
    }
    for (const glm::vec3& place : FormationFor(_numberOfStickman, _formationSpacing)) {
        // Bodies are children of the group, so their places are local and the formation turns with
        // it. The half turn below makes them face against the group's own forward direction.
        engine::GameObject* object = pool.Spawn(_stickmanTemplate, GetTransform().Position(), &GetTransform());
        if (object == nullptr)
            break;
        object->GetTransform().SetLocalPosition(place);
        object->GetTransform().SetLocalRotation(glm::angleAxis(3.1415927f, glm::vec3(0.0f, 1.0f, 0.0f)));
        if (auto* body = object->GetComponent<EnemyStickman>()) {
            body->SetUp(this);
            _bodies.emplace_back(body);
        }
    }
    RefreshLabel();
}

// Counts bodies, not the group's number: for a tower this is 0 while its count still holds hit
// points.
int EnemyController::GetLivingBodies() const {
    int n = 0;
    for (const auto& b : _bodies)
        if (EnemyStickman* body = b.Get(); body != nullptr && !body->GetDieStatus())
            ++n;
    return n;
}

void EnemyController::RefreshLabel() {
    if (engine::ui::WorldText* label = _countLabel.Get())
        label->text = std::to_string(_numberOfStickman);
}

void EnemyController::OnTriggerEnter(engine::Collider& other) {
    if (_state != EnemyState::Idle || !other.Owner().CompareTag(GameConstants::PLAYER_TAG))
        return;
    PlaySceneController* session = PlaySceneController::Instance();
    IPlayerCrowd* crowd = session != nullptr ? session->GetCharacterController() : nullptr;
    if (crowd == nullptr)
        return;
    session->GetSessionData().StepId = _objectID;
    Attack(*crowd);
}

void EnemyController::Attack(IPlayerCrowd& crowd) {
    if (_state != EnemyState::Idle)
        return;
    _state = EnemyState::Attack;
    _crowd = &crowd;
    if (!_isRange) {
        crowd.AttackEnemyGroup(Owner());
        for (const auto& b : _bodies)
            if (EnemyStickman* body = b.Get()) {
                // Melee bodies fight with impact on; Rush turns it off for archers.
                body->SetImpact(true);
                body->SetRunning(true);
            }
        _isRushing = true;
    } else {
        // Volleys from afar; the crowd keeps running and steering until it comes close.
        _isShooting = true;
        // The first volley leaves at once; the timer only spaces the later ones.
        _attackTimeCD = 0.0f;
        if (TowerStickmanGroup* tower = Owner().GetComponent<TowerStickmanGroup>())
            tower->SetGroupAttack(crowd.GetStickmanGroup(), _numberOfArrow, _timePerAttack);
        else
            ShootVolley();
        // Half the melee reach, 6.5 by default, is also the distance at which Update starts the
        // rush.
        if (_detectionCollier != nullptr)
            _detectionCollier->SetRadius(fightDistance * 0.5f);
    }
    // Celebrrate returns the group to Idle, so Attack can run again; this flag keeps the listener
    // from being added twice. The listener holds a Ref because the crowd may call it after the
    // group is gone.
    if (!_detectedPlayer) {
        engine::Ref<EnemyController> self(this);
        crowd.AddGroupDieListener([self] {
            if (EnemyController* me = self.Get())
                me->Celebrrate();
        });
    }
    _detectedPlayer = true;
}

void EnemyController::Update() {
    if (_state != EnemyState::Attack || !_isShooting)
        return;
    IPlayerCrowd* crowd = _crowd.Get();
    if (crowd == nullptr)
        return;
    glm::vec3 delta = crowd->GetAttackPosition() - GetTransform().Position();
    // Height is left out, so a crowd far below a raised group still counts as close. The distance
    // is tested before the timer, so no volley is fired in the frame the rush begins.
    delta.y = 0.0f;
    if (glm::length(delta) <= fightDistance * 0.5f) {
        Rush();
        return;
    }
    if (Owner().GetComponent<TowerStickmanGroup>() != nullptr)
        return; // the tower times its own volleys
    _attackTimeCD += GetRuntime().GetTime().DeltaTime();
    // ShootVolley sets the timer to zero and the excess is lost, so a long frame never yields two
    // volleys. With 1 second between attacks and frames of 0.3, the next one comes at 1.2.
    if (_attackTimeCD >= _timePerAttack)
        ShootVolley();
}

void EnemyController::ShootVolley() {
    // Reset before the checks below, so a group that cannot shoot waits a full interval before
    // trying again.
    _attackTimeCD = 0.0f;
    IPlayerCrowd* crowd = _crowd.Get();
    engine::GameObject* target = crowd != nullptr ? crowd->GetStickmanGroup() : nullptr;
    std::vector<EnemyStickman*> living;
    for (const auto& b : _bodies)
        if (EnemyStickman* body = b.Get(); body != nullptr && !body->GetDieStatus())
            living.push_back(body);
    if (target == nullptr || living.empty() || _numberOfArrow <= 0 || _arrowTemplate.empty())
        return;
    engine::Random& random = GetRuntime().GetRandom();
    engine::ObjectPool& pool = GetRuntime().Pool();
    for (int i = 0; i < _numberOfArrow; ++i) {
        // Each arrow draws its archer anew, so one body may shoot several: three survivors still
        // send all `_numberOfArrow` arrows.
        EnemyStickman* archer = living[static_cast<size_t>(random.Range(0, static_cast<int>(living.size())))];
        const glm::vec3 from = archer->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec3 direction = target->GetTransform().Position() - from;
        direction.y = 0.0f;
        // An archer right above or below the target leaves no level direction, and normalizing a
        // zero vector would give an invalid rotation; the arrow then keeps the identity rotation.
        const glm::quat facing = glm::length(direction) > 1e-5f
                                     ? glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f))
                                     : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        if (engine::GameObject* arrow = pool.Spawn(_arrowTemplate, from, facing))
            if (auto* a = arrow->GetComponent<IArrow>())
                a->SetUpArrow(target, GameConstants::PLAYER_LAYER);
    }
    ++_volleys;
    SoundVibration::PlayArrowFlySound();
}

void EnemyController::Rush() {
    _isShooting = false;
    _isRushing = true;
    IPlayerCrowd* crowd = _crowd.Get();
    // A tower times its own volleys, so clearing `_isShooting` does not reach it; it is told
    // separately, with zero arrows.
    if (TowerStickmanGroup* tower = Owner().GetComponent<TowerStickmanGroup>())
        tower->SetGroupAttack(crowd != nullptr ? crowd->GetStickmanGroup() : nullptr, 0, 0.0f);
    // Archers are no fighters: each one that touches a crowd body dies alone.
    for (const auto& b : _bodies)
        if (EnemyStickman* body = b.Get()) {
            body->SetImpact(false);
            body->SetRunning(true);
        }
    // A ranged group engages the crowd only here, whereas a melee group does so at the start of
    // Attack.
    if (crowd != nullptr)
        crowd->AttackEnemyGroup(Owner());
}

void EnemyController::FixedUpdate() {
    if (_state != EnemyState::Attack || !_isRushing)
        return;
    IPlayerCrowd* crowd = _crowd.Get();
    if (crowd == nullptr)
        return;
    // Each body runs at the crowd body nearest to it. The crowd's centre is no body: a crowd
    // split in two (some of it held up behind a ledge, the rest pushed on at the group) has its
    // centre in the empty road between the halves, and a body that reached it stood there for
    // ever while the fight went on.
    _targets.Refresh(crowd->GetStickmanGroup(), _bodies.size());
    // The centre is the aim only for a crowd with no bodies to run at; it costs a walk of them.
    const glm::vec3 centre = _targets.Places().empty() ? crowd->GetAttackPosition() : glm::vec3(0.0f);
    for (const auto& b : _bodies) {
        EnemyStickman* body = b.Get();
        if (body == nullptr || body->GetDieStatus())
            continue;
        const glm::vec3 from = body->GetTransform().Position();
        glm::vec3 delta = _targets.NearestTo(from, centre) - from;
        delta.y = 0.0f;
        const float distance = glm::length(delta);
        // Dividing by the distance makes the pull equally strong near and far: a level offset of
        // (3, 0, 4) has length 5 and gives (78, 0, 104) at the default force of 130. A body
        // already on its aim is skipped, which avoids dividing by zero.
        if (distance > 1e-5f)
            body->AddForceToTarget(delta / distance * _attackingForce);
    }
}

// For a tower one call takes one hit point. Calls after the group has died are ignored, so late
// deaths cannot end it twice.
void EnemyController::RemoveSingleStickman() {
    if (_state == EnemyState::Died)
        return;
    _numberOfStickman = std::max(0, _numberOfStickman - 1);
    RefreshLabel();
    if (TowerStickmanGroup* tower = Owner().GetComponent<TowerStickmanGroup>())
        tower->UpdateGroupNumber(_numberOfStickman);
    if (_numberOfStickman == 0)
        Die();
}

// Leaving Attack stops both the volleys and the charge, since Update and FixedUpdate require that
// state. A group that has died stays Died.
void EnemyController::Celebrrate() {
    if (_state == EnemyState::Attack)
        _state = EnemyState::Idle;
}

void EnemyController::Die() {
    if (_state == EnemyState::Died)
        return;
    // Set before the crowd is told, so a call back into Die or RemoveSingleStickman returns at
    // once. The crowd hears of it while the group's object is still active; a group that was never
    // in a fight has no crowd to tell.
    _state = EnemyState::Died;
    if (engine::ui::WorldText* label = _countLabel.Get())
        label->Owner().SetActive(false);
    if (IPlayerCrowd* crowd = _crowd.Get())
        crowd->EnemyGroupDied(Owner());
    Owner().SetActive(false);
}

} // namespace game
