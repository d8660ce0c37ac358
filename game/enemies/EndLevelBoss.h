#pragma once
// The other level ending: a giant stickman waits at the end of the road. Every third level the
// crowd's group marches at him and his weapon cuts it down; on the others he stands aside and
// the group marches through a row of break boards.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "game/level/AbstractEndLevelController.h"

namespace engine {
class GameObject;
}

namespace game {

class BossController;
class BreakBoardController;
class EnemyBossWeapon;
class HPBarVisual;

/// On the ending template's root. SetUpData (the level maker) chooses the fight from the saved
/// level; StartEndLevel (the crowd's body entered the trigger) takes over the crowd's group and
/// marches it; the win is reported once through the play session when no body is left.
class EndLevelBoss : public AbstractEndLevelController {
public:
    // --- Template values ----------------------------------------------------------------
    engine::Ref<engine::GameObject> _boss;
    /// On `_boss`: his figure's states through the fight (idle, run, attack, hit, die).
    engine::Ref<BossController> _bossController;
    engine::Ref<EnemyBossWeapon> _weapon;
    engine::Ref<engine::GameObject> _fightPos;
    /// Shown on boss levels only, on the approach: extra stickmen for the fight, the boss jump
    /// pad and the scale gate.
    engine::Ref<engine::GameObject> _bonus;
    engine::Ref<engine::GameObject> _jumpad;
    engine::Ref<engine::GameObject> _scaleGate;
    /// Points the scale gate at the marching group (the gate's type lives with the road's
    /// objects; the template that builds both hands this over).
    std::function<void(engine::GameObject& scaleGate, engine::GameObject& group)> _pointScaleGateAt;
    /// Hidden when the ending first becomes active.
    engine::Ref<engine::GameObject> _bonusStickmanCanvas;
    /// The ending's camera shot, switched on when the crowd arrives; it rides on `_camTarget`,
    /// which the march carries behind the group.
    engine::Ref<engine::GameObject> _endGameCamera;
    engine::Ref<engine::GameObject> _camTarget;
    /// The boss's health bar; the fight never lowers it.
    engine::Ref<HPBarVisual> _bossHP;
    engine::Ref<engine::GameObject> _regularPos;
    /// The parent of the board row.
    engine::Ref<engine::GameObject> _boardRow;
    std::string _boardPrefab;
    int spawnAmount = 10;
    float spacing = 1.7f;
    /// Marching speed of the group, units per second.
    float speedRun = 6.0f;
    static constexpr float WAIT_BEFORE_WIN_SECONDS = 3.0f;
    /// How far behind the group the camera target rides: in the fight, on the boards.
    static constexpr float FIGHT_CAMERA_BACK = 20.0f;
    static constexpr float BOARDS_CAMERA_BACK = 10.0f;

    void Start() override;

    void SetUpData(const StageData& stageData) override;

    bool IsBossFight() const { return _isBossFight; }
    const std::vector<engine::Ref<BreakBoardController>>& GetBoards() const { return _boards; }
    int GetStartBodies() const { return _startBodies; }
    engine::GameObject* GetGroup() const { return _group.Get(); }
    /// Called once when the fight is won: multiplier 10, reported through the play session.
    void WinBoss();

protected:
    void StartEndLevel() override;

private:
    void SpawnBoard();
    engine::Coroutine March(glm::vec3 target);
    engine::Coroutine Fight();
    int LivingBodies() const;

    engine::Ref<engine::GameObject> _group;
    std::vector<engine::Ref<BreakBoardController>> _boards;
    bool _isBossFight = false;
    int _startBodies = 0;
};

} // namespace game
