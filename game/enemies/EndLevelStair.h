#pragma once
// The classic ending: a flight of stairs labelled with reward multipliers and a chest at the
// top. The crowd's bodies stack into a pyramid that climbs, leaving one row on each stair; the
// stair the last row stands on decides the reward.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "game/enemies/StairType.h"
#include "game/level/AbstractEndLevelController.h"

namespace engine {
class GameObject;
}

namespace game {

class IStickmanBody;
class RewardChestController;

/// On the ending template's root. The flight is built once, when the ending first becomes
/// active; StartEndLevel (the crowd's body entered the trigger) takes over the crowd's bodies,
/// runs the line-up and the climb as timed sequences and reports the win once through the play
/// session.
class EndLevelStair : public AbstractEndLevelController {
public:
    // --- Template values ----------------------------------------------------------------
    StairType _stairType = StairType::x5;
    /// Template path of one stair (a root carrying a StairController), copied for each stair.
    std::string _stairPrefab;
    /// The parent of the built stairs; its local z is where the flight begins.
    engine::Ref<engine::GameObject> _stairsParent;
    /// The platform with the chest, placed after the last stair.
    engine::Ref<engine::GameObject> _chestRoad;
    engine::Ref<RewardChestController> _chest;
    /// Carries the pyramid; it moves forward along its local z during the climb.
    engine::Ref<engine::GameObject> _stickmansParent;
    /// Off until the ending starts (may be null); the particle systems among its children
    /// burst in turn, again and again, while the ending runs.
    engine::Ref<engine::GameObject> _fireWorkEffect;
    /// The two ending shots (virtual cameras, off until the ending starts): the first looks
    /// down on the line-up and swings over to the second, which follows the climb. Both ride
    /// on `_camFakeTarget`, which eases towards `_camActualTarget`, the height of the stair
    /// being climbed.
    engine::Ref<engine::GameObject> _verticalCam;
    engine::Ref<engine::GameObject> _stairRunningCam;
    engine::Ref<engine::GameObject> _camFakeTarget;
    engine::Ref<engine::GameObject> _camActualTarget;
    /// Colours cycled over the stairs; the last stair, or every stair when empty, gets
    /// `_chestRoadColor`.
    std::vector<engine::Color> _stairColors;
    engine::Color _chestRoadColor = engine::Color(1.0f, 0.8f, 0.2f);
    /// Width of a stair at full size, rise per stair, run per stair.
    glm::vec3 _stairSize{12.0f, 1.6f, 2.7f};

    /// Bodies below this count are ordered nearest first before the rows are cut; bigger
    /// crowds keep their found order (the sort would cost more than it shows).
    static constexpr int SORT_LIMIT = 400;
    static constexpr float BASE_SPEED = 18.0f;
    static constexpr float WAIT_AFTER_REWARD_SECONDS = 2.0f;
    static constexpr float WAIT_BEFORE_REPORT_SECONDS = 1.0f;
    /// The swing from the line-up shot to the climbing shot, and when the second takes over.
    static constexpr float CAMERA_SWING_SECONDS = 2.7f;
    static constexpr float RUNNING_CAMERA_AFTER_SECONDS = 2.2f;
    /// Fraction of the way the camera target closes per second (times the frame time).
    static constexpr float CAMERA_CATCH_UP = 10.0f;
    static constexpr float FIREWORK_INTERVAL_SECONDS = 0.45f;

    // --- The rules, on their own -----------------------------------------------------------
    /// x1.0 to x5.0 by 0.2 (21 values), then for x10 x5.5 to x10.0 by 0.5 (31 in all).
    static std::vector<float> StairValuesFor(StairType type);
    /// Row sizes for `bodies` bodies, bottom (widest) row first: rows of 1, 1, 2, 2, 3, 3, ...
    /// are cut until the bodies run out, the last row counted whole.
    static std::vector<int> PyramidRowsFor(int bodies);
    /// The stair whose multiplier a pyramid of `rows` rows wins on `stairs` stairs; sets
    /// `reachedChest` when the rows outnumber the stairs (the top stair's multiplier then).
    static int RewardIndexFor(int rows, int stairs, bool& reachedChest);
    /// "x" and the value with one decimal.
    static std::string MultiplierText(float value);

    void Start() override;
    /// While the pyramid climbs, the camera target eases towards the climbed stair's height.
    void Update() override;
    void FinishEndLevel() override {}

    /// Builds the flight (once; Start calls it).
    void SetUpStair();

    const std::vector<float>& GetStairValues() const { return _stairValues; }
    std::vector<engine::GameObject*> GetStairs() const;
    const std::vector<std::vector<engine::Ref<engine::GameObject>>>& GetFormation() const { return _stickmansFormation; }
    int GetNumberOfStickmans() const { return _numberOfStickmans; }
    /// Bodies added to complete the bottom row; not counted for the reward.
    int GetExtraBodies() const { return _extraBodies; }
    /// The stair the climb stopped at (set when the climb ends), -1 before.
    int GetRewardIndex() const { return _rewardIndex; }
    bool IsReachedChest() const { return _goOverAllStair; }

protected:
    void StartEndLevel() override;

private:
    void BuildStairs();
    void DefineStickmanFormation(std::vector<engine::GameObject*>& bodies);
    /// A pool copy of `model` in its colour, running under the carrier: it fills the bottom row.
    engine::GameObject* SpawnExtraBody(engine::GameObject& model);
    float StairWidth(int index) const;
    /// Room per body in row `row`: 0.7, less when the row would not fit its stair, in [0.2, 1].
    float RowSpacing(int row) const;
    static float SlotX(float spacing, int rowSize, int index);
    engine::Coroutine LineUp();
    engine::Coroutine Climb();
    engine::Coroutine CameraSequence();
    engine::Coroutine Fireworks();

    std::vector<engine::Ref<engine::GameObject>> _stairList;
    std::vector<float> _stairValues;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> _stickmansFormation;
    int _numberOfStickmans = 0;
    int _extraBodies = 0;
    int _currentStairColorIndex = 0;
    int _aim = 0;
    int _rewardIndex = -1;
    bool _goOverAllStair = false;
    bool _isBuilt = false;
    bool _isStickmansMoveToStair = false;
};

} // namespace game
