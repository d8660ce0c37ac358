#include "game/enemies/EnemyController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/WorldText.h"
#include "game/core/GameConstants.h"
#include "game/enemies/EnemyStickman.h"
#include "game/level/PlaySceneController.h"

namespace game {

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
    _customEnemyData = EnemyData{};
    engine::ReadJsonText(data, _customEnemyData, "enemy group record");
    ReSetUpEnemyParameters();
}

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
        _detectionCollier->SetRadius(fightDistance);
}

void EnemyController::SetUp() {
    if (_isSetUp)
        return;
    _isSetUp = true;
    engine::ObjectPool& pool = GetRuntime().Pool();
    for (const glm::vec3& place : FormationFor(_numberOfStickman, _formationSpacing)) {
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
    crowd.AttackEnemyGroup(Owner());
    for (const auto& b : _bodies)
        if (EnemyStickman* body = b.Get())
            body->SetImpact(true);
    if (!_detectedPlayer) {
        engine::Ref<EnemyController> self(this);
        crowd.AddGroupDieListener([self] {
            if (EnemyController* me = self.Get())
                me->Celebrrate();
        });
    }
    _detectedPlayer = true;
}

void EnemyController::FixedUpdate() {
    if (_state != EnemyState::Attack)
        return;
    IPlayerCrowd* crowd = _crowd.Get();
    if (crowd == nullptr)
        return;
    const glm::vec3 aim = crowd->GetAttackPosition();
    for (const auto& b : _bodies) {
        EnemyStickman* body = b.Get();
        if (body == nullptr || body->GetDieStatus())
            continue;
        glm::vec3 delta = aim - body->GetTransform().Position();
        delta.y = 0.0f;
        const float distance = glm::length(delta);
        if (distance > 1e-5f)
            body->AddForceToTarget(delta / distance * _attackingForce);
    }
}

void EnemyController::RemoveSingleStickman() {
    if (_state == EnemyState::Died)
        return;
    _numberOfStickman = std::max(0, _numberOfStickman - 1);
    RefreshLabel();
    if (_numberOfStickman == 0)
        Die();
}

void EnemyController::Celebrrate() {
    if (_state == EnemyState::Attack)
        _state = EnemyState::Idle;
}

void EnemyController::Die() {
    if (_state == EnemyState::Died)
        return;
    _state = EnemyState::Died;
    if (engine::ui::WorldText* label = _countLabel.Get())
        label->Owner().SetActive(false);
    if (IPlayerCrowd* crowd = _crowd.Get())
        crowd->EnemyGroupDied(Owner());
    Owner().SetActive(false);
}

} // namespace game
