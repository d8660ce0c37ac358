/*
 * Builds a staircase of rising multipliers and sends the crowd up it as a human pyramid that
 * leaves one row behind per stair. StartEndLevel moves the living bodies under a carrier object,
 * sorts them into _stickmansFormation (bottom row first) and starts the coroutines that work on
 * it. LineUp raises the rows into a pyramid while Climb already pushes the carrier forward; they
 * share _aim, the number of rows left behind, at which LineUp stops. Update eases the camera
 * target after the height Climb sets. How far the rows last decides the reward, which Climb
 * reports to the play session at its end.
 */
#include "game/enemies/EndLevelStair.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/HapticPreset.h"
#include "engine/log/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/RewardChestController.h"
#include "game/enemies/StairController.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/IStickmanBody.h"
#include "game/level/PlaySceneController.h"
#include "game/services/SoundVibration.h"

namespace game {

// The base list has 21 values, 1.0 to 5.0 in steps of 0.2; x10 goes on with ten more, 5.5 to 10.0,
// making 31. BuildStairs makes one stair per value, so a longer list also means more rows are
// needed to reach the chest.
std::vector<float> EndLevelStair::StairValuesFor(StairType type) {
    std::vector<float> values;
    for (int i = 0; i <= 20; ++i)
        values.push_back(1.0f + 0.2f * static_cast<float>(i));
    if (type == StairType::x10)
        for (int i = 1; i <= 10; ++i)
            values.push_back(5.0f + 0.5f * static_cast<float>(i));
    return values;
}

// Returns the row sizes bottom first, as few rows as hold all bodies. The last row cut may have
// more places than bodies remain: 10 bodies give 1, 1, 2, 2, 3, 3 from the top, which is 12
// places, so the result is {3, 3, 2, 2, 1, 1} with two places to fill up. Zero bodies give no
// rows.
std::vector<int> EndLevelStair::PyramidRowsFor(int bodies) {
    // Cut from the top: 1, 1, 2, 2, 3, 3, ... Each new row goes under the ones before.
    std::vector<int> topFirst;
    int placed = 0;
    for (int r = 0; placed < bodies; ++r) {
        const int size = r / 2 + 1;
        topFirst.push_back(size);
        placed += size;
    }
    return {topFirst.rbegin(), topFirst.rend()};
}

// The chest needs more rows than stairs, as each stair takes one row and somebody must be left to
// go on. With 21 stairs, 121 bodies make 21 rows and earn index 19 (value 4.8); the 122nd body
// opens a 22nd row, which reaches the chest and earns index 20 (value 5.0). Two rows or fewer give
// index 0.
int EndLevelStair::RewardIndexFor(int rows, int stairs, bool& reachedChest) {
    reachedChest = rows > stairs;
    if (reachedChest)
        return stairs - 1;
    // The climb leaves row k on stair k - 1, so the last row (R - 1) stands on stair R - 2.
    return std::clamp(rows - 2, 0, 100);
}

std::string EndLevelStair::MultiplierText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "x%.1f", static_cast<double>(value));
    return buffer;
}

std::vector<engine::GameObject*> EndLevelStair::GetStairs() const {
    std::vector<engine::GameObject*> out;
    for (const auto& s : _stairList)
        out.push_back(s.Get());
    return out;
}

void EndLevelStair::Start() {
    SetUpStair();
    if (engine::GameObject* fireworks = _fireWorkEffect.Get())
        fireworks->SetActive(false);
}

// Called from Start and again from StartEndLevel, so the stairs exist whichever comes first;
// _isBuilt lets only the first call build. The stair type has to be set by then, since later
// changes to it no longer reach the values.
void EndLevelStair::SetUpStair() {
    if (_isBuilt)
        return;
    _isBuilt = true;
    _stairValues = StairValuesFor(_stairType);
    BuildStairs();
}

// Keeps bodies 0.7 apart unless the row would be wider than its stair, and then squeezes it to
// fit. On a stair 5 wide, 10 bodies would need 7, so they stand 0.5 apart; 40 bodies would come to
// 0.125 and are held at 0.2, wider than the stair. Rows beyond the last stair use that stair's
// width. LineUp and Climb both ask here, so a body's slot stays the same when its row is left
// behind.
float EndLevelStair::RowSpacing(int row) const {
    const int k = static_cast<int>(_stickmansFormation[row].size());
    const int stair = std::min(row, static_cast<int>(_stairValues.size()) - 1);
    const float width = _stairSize.x * StairWidth(stair);
    float spacing = 0.7f;
    if (0.7f * k > width)
        spacing = width / static_cast<float>(k);
    return std::clamp(spacing, 0.2f, 1.0f);
}

// Slots start half the row's width to the left and step right: three bodies at spacing 0.7 stand
// at -1.05, -0.35 and 0.35.
float EndLevelStair::SlotX(float spacing, int rowSize, int index) {
    return -spacing * rowSize * 0.5f + spacing * index;
}

// A share of the full stair width that shrinks evenly towards the top: with 21 stairs the first
// gets 20 * 0.5 / 21 + 0.5, about 0.98, and the last exactly 0.5. It divides by the number of
// values, so these must be filled first.
float EndLevelStair::StairWidth(int index) const {
    const int n = static_cast<int>(_stairValues.size());
    return (static_cast<float>(n - 1 - index) * 0.5f / static_cast<float>(n) + 0.5f);
}

void EndLevelStair::BuildStairs() {
    engine::GameObject* parent = _stairsParent.Get();
    if (parent == nullptr || _stairPrefab.empty()) {
        engine::Log::Error("EndLevelStair: the ending has no stairs parent or stair template");
        return;
    }
    engine::Resources& resources = GetRuntime().GetResources();
    const int n = static_cast<int>(_stairValues.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject* stair = resources.Instantiate(_stairPrefab, &parent->GetTransform());
        if (stair == nullptr)
            return;
        stair->SetActive(true);
        stair->GetTransform().SetLocalPosition({0.0f, _stairSize.y * i, _stairSize.z * i});
        engine::Color color = _chestRoadColor;
        // The last stair keeps the chest road's colour, so the two run into each other; the others
        // cycle through the palette. An empty palette gives all stairs the road colour and avoids
        // a modulo by zero.
        if (i != n - 1 && !_stairColors.empty()) {
            color = _stairColors[_currentStairColorIndex % _stairColors.size()];
            _currentStairColorIndex = (_currentStairColorIndex + 1) % static_cast<int>(_stairColors.size());
        }
        if (auto* controller = stair->GetComponent<StairController>())
            controller->SetUpStair(StairWidth(i), color, MultiplierText(_stairValues[i]));
        _stairList.emplace_back(stair);
    }
    if (engine::GameObject* road = _chestRoad.Get(); road != nullptr && !_stairList.empty())
        if (engine::GameObject* last = _stairList.back().Get())
            road->GetTransform().SetPosition(last->GetTransform().Position() +
                                             glm::vec3(0.0f, _stairSize.y - 2.0f, _stairSize.z * 0.5f));
    if (RewardChestController* chest = _chest.Get())
        chest->SetUpChest();
}

void EndLevelStair::StartEndLevel() {
    if (_isEndLevelStarted)
        return;
    AbstractEndLevelController::StartEndLevel();
    SetUpStair();
    engine::GameObject* carrier = _stickmansParent.Get();
    PlaySceneController* session = PlaySceneController::Instance();
    IPlayerCrowd* crowd = session != nullptr ? session->GetCharacterController() : nullptr;
    engine::GameObject* group = crowd != nullptr ? crowd->GetStickmanGroup() : nullptr;
    if (carrier == nullptr || group == nullptr) {
        engine::Log::Error("EndLevelStair: no crowd to take over");
        return;
    }
    // Take the living bodies over; they keep their place in the world.
    std::vector<engine::GameObject*> bodies;
    // Walks a copy of the child list, because SetParent takes each accepted body out of the
    // group's own list during the loop.
    for (engine::Transform* child : std::vector<engine::Transform*>(group->GetTransform().Children())) {
        engine::GameObject& object = child->Owner();
        auto* body = object.GetComponent<IStickmanBody>();
        if (body == nullptr || body->GetDieStatus() || !object.ActiveSelf())
            continue;
        child->SetParent(&carrier->GetTransform(), true);
        body->MoveToStair();
        bodies.push_back(&object);
    }
    _numberOfStickmans = static_cast<int>(bodies.size());
    // Nearest to the carrier first, and since DefineStickmanFormation fills the pyramid from the
    // top, those bodies become its upper rows. Crowds of SORT_LIMIT or more skip the sort and keep
    // their child order. The count above is taken before any filler body is spawned.
    if (_numberOfStickmans < SORT_LIMIT)
        std::sort(bodies.begin(), bodies.end(), [](engine::GameObject* a, engine::GameObject* b) {
            return glm::length(a->GetTransform().LocalPosition()) < glm::length(b->GetTransform().LocalPosition());
        });
    // Has to come before LineUp and Climb are started, as both take their number of rows from the
    // formation when they begin.
    DefineStickmanFormation(bodies);
    StartCoroutine(CameraSequence());
    StartCoroutine(LineUp());
    StartCoroutine(Climb());
    _isStickmansMoveToStair = true;
    if (engine::GameObject* fireworks = _fireWorkEffect.Get()) {
        fireworks->SetActive(true);
        StartCoroutine(Fireworks());
    }
    SoundVibration::PlayFireworkSound();
}

void EndLevelStair::Update() {
    if (!_isStickmansMoveToStair)
        return;
    engine::GameObject* fake = _camFakeTarget.Get();
    engine::GameObject* actual = _camActualTarget.Get();
    if (fake == nullptr || actual == nullptr)
        return;
    // The share of the remaining distance covered this frame. The upper clamp stops a long frame
    // from carrying the camera target past its goal.
    const float k = std::clamp(GetRuntime().GetTime().DeltaTime() * CAMERA_CATCH_UP, 0.0f, 1.0f);
    engine::Transform& t = fake->GetTransform();
    t.SetLocalPosition(glm::mix(t.LocalPosition(), actual->GetTransform().LocalPosition(), k));
}

engine::Coroutine EndLevelStair::CameraSequence() {
    engine::GameObject* carrier = _stickmansParent.Get();
    engine::GameObject* vertical = _verticalCam.Get();
    engine::GameObject* running = _stairRunningCam.Get();
    if (carrier == nullptr || vertical == nullptr || running == nullptr)
        co_return;
    vertical->SetActive(true);
    running->SetActive(false);
    // Both targets ride with the pyramid from its start; the shots ride on the eased target,
    // keeping their poses relative to it (the carrier only moves along its local z).
    for (const engine::Ref<engine::GameObject>& target : {_camActualTarget, _camFakeTarget})
        if (engine::GameObject* object = target.Get()) {
            object->GetTransform().SetParent(&carrier->GetTransform(), false);
            object->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        }
    if (engine::GameObject* fake = _camFakeTarget.Get()) {
        // With both shots under the same eased target their local poses can be compared directly,
        // so the vertical camera can be tweened to the running camera's local position and
        // rotation below. The running shot is switched on only after the wait.
        vertical->GetTransform().SetParent(&fake->GetTransform(), false);
        running->GetTransform().SetParent(&fake->GetTransform(), false);
    }
    engine::Transform& v = vertical->GetTransform();
    const engine::Transform& r = running->GetTransform();
    engine::Tweens::DOLocalJump(v, r.LocalPosition(), 10.0f, 1, CAMERA_SWING_SECONDS).SetEase(engine::Ease::InOutQuad);
    engine::Tweens::DOLocalRotateQuaternion(v, r.LocalRotation(), CAMERA_SWING_SECONDS)
        .SetEase(engine::Ease::InOutQuad);
    co_await engine::WaitForSeconds(RUNNING_CAMERA_AFTER_SECONDS);
    if (engine::GameObject* shot = _stairRunningCam.Get())
        shot->SetActive(true);
}

engine::Coroutine EndLevelStair::Fireworks() {
    // Each shell bursts in turn, round and round, until the level is left.
    for (size_t next = 0;; ++next) {
        // Read anew on each round because the effect may be destroyed during the wait; that, or an
        // effect without particle systems, is what ends this otherwise endless loop.
        engine::GameObject* effect = _fireWorkEffect.Get();
        if (effect == nullptr)
            co_return;
        const std::vector<engine::ParticleSystem*> shells = effect->GetComponentsInChildren<engine::ParticleSystem>();
        if (shells.empty())
            co_return;
        shells[next % shells.size()]->Play();
        co_await engine::WaitForSeconds(FIREWORK_INTERVAL_SECONDS);
    }
}

// Hands out the bodies in order, top row first, then turns the rows round so that index 0 is the
// bottom, the first row Climb leaves behind. Only the last row cut can run short, and it is filled
// with copies of the first body. An empty crowd yields no rows, so bodies.front() is never reached
// then.
void EndLevelStair::DefineStickmanFormation(std::vector<engine::GameObject*>& bodies) {
    _stickmansFormation.clear();
    const std::vector<int> rows = PyramidRowsFor(static_cast<int>(bodies.size()));
    // Rows are cut from the nearest bodies up: the top rows first, so walk the sizes backwards.
    size_t next = 0;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> topFirst;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        std::vector<engine::Ref<engine::GameObject>> row;
        for (int k = 0; k < *it; ++k) {
            if (next < bodies.size())
                row.emplace_back(bodies[next++]);
            else if (engine::GameObject* extra = SpawnExtraBody(*bodies.front()))
                row.emplace_back(extra); // the bottom row is completed, not counted
        }
        topFirst.push_back(std::move(row));
    }
    _stickmansFormation.assign(topFirst.rbegin(), topFirst.rend());
}

engine::GameObject* EndLevelStair::SpawnExtraBody(engine::GameObject& model) {
    engine::GameObject* carrier = _stickmansParent.Get();
    if (carrier == nullptr)
        return nullptr;
    // The copy joins the carrier and gets the same MoveToStair call as the real bodies, so LineUp
    // and Climb treat it like them. If none can be spawned, the bottom row just stays shorter.
    engine::GameObject* extra =
        GetRuntime().Pool().Spawn(&model, carrier->GetTransform().Position(), model.GetTransform().Rotation(),
                                  &carrier->GetTransform());
    if (extra == nullptr)
        return nullptr;
    extra->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // The crowd's colour travels as the renderers' overrides: copy them from the model body.
    const auto from = model.GetComponentsInChildren<engine::MeshRenderer>();
    const auto to = extra->GetComponentsInChildren<engine::MeshRenderer>();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        for (auto property : {engine::ColorProperty::Main, engine::ColorProperty::Highlight, engine::ColorProperty::Shadow})
            if (from[i]->HasColorOverride(property))
                to[i]->SetColor(property, from[i]->GetColor(property));
    if (auto* body = extra->GetComponent<IStickmanBody>())
        body->MoveToStair();
    ++_extraBodies;
    return extra;
}

engine::Coroutine EndLevelStair::LineUp() {
    const int rows = static_cast<int>(_stickmansFormation.size());
    // The speed grows with the pyramid: 10 rows give 9, raised to 15, while 31 rows give 27.9.
    // stepTime is how long a body needs to rise one stair height at that speed, so rows started
    // about one step apart rise one above the other without meeting.
    const float lineUpSpeed = std::clamp(rows * 0.9f, 15.0f, 100.0f);
    const float stepTime = _stairSize.y / lineUpSpeed;
    bool first = true;
    // The top row goes first because it has the furthest to rise; the bottom row, with height 0,
    // only slides sideways into its slots.
    for (int y = rows - 1; y >= 0; --y) {
        if (y < _aim)
            break; // the climb already left this row (and those below it) on its stair
        const auto& row = _stickmansFormation[y];
        const int k = static_cast<int>(row.size());
        const float spacing = RowSpacing(y);
        for (int d = 0; d < k; ++d) {
            engine::GameObject* body = row[d].Get();
            if (body == nullptr)
                continue;
            body->SetName("Stickman_" + std::to_string(y) + "_" + std::to_string(d));
            const float x = SlotX(spacing, k, d);
            const float height = _stairSize.y * y;
            engine::Ref<engine::GameObject> link = row[d];
            engine::Tweens::DOLocalMove(body->GetTransform(), {x, 0.0f, 0.0f}, 0.2f)
                .SetEase(engine::Ease::Linear)
                .OnComplete([link, x, height, lineUpSpeed] {
                    // The body may be gone when the sideways move completes, so the callback holds
                    // a Ref and reads it here instead of keeping a raw pointer. The rise takes
                    // height / lineUpSpeed seconds, so all rows climb at the same speed.
                    engine::GameObject* b = link.Get();
                    if (b == nullptr || height <= 0.0f)
                        return;
                    engine::Tweens::DOLocalMove(b->GetTransform(), {x, height, 0.0f}, height / lineUpSpeed)
                        .SetEase(engine::Ease::Linear);
                });
        }
        co_await engine::WaitForSeconds(first ? stepTime : stepTime * 0.85f);
        first = false;
    }
}

// Pushes the carrier along z and drops row after row at the stairs until rows or stairs run out,
// then plays the chest or the stair finish and reports the win. With rows to spare, the carrier
// goes on to the chest with those still on it.
engine::Coroutine EndLevelStair::Climb() {
    engine::GameObject* carrier = _stickmansParent.Get();
    engine::GameObject* stairsParent = _stairsParent.Get();
    const int rows = static_cast<int>(_stickmansFormation.size());
    const int stairs = static_cast<int>(_stairList.size());
    if (carrier == nullptr || stairsParent == nullptr || stairs == 0)
        co_return;
    _aim = 0;
    // A row halts half a stair depth plus 1 before the stair ahead. With stairs 2 deep and their
    // parent at z 0, the gap is 2, so row 3 stops at z 6 - 2 = 4. The carrier's and the parent's
    // local z are compared directly, which needs both to be measured in the same space.
    const float stopGap = _stairSize.z * 0.5f + 1.0f;
    auto& time = GetRuntime().GetTime();
    while (_aim < rows && _aim < stairs) {
        if (engine::GameObject* goal = _camActualTarget.Get())
            goal->GetTransform().SetLocalPosition({0.0f, _stairSize.y * static_cast<float>(_aim), 0.0f});
        engine::Transform& t = carrier->GetTransform();
        // Starts at BASE_SPEED; once the first row is left, the speed is a quarter higher plus 0.4
        // for each row already dropped, so the climb gets faster towards the top.
        const float speed = _aim > 0 ? BASE_SPEED * 1.25f + _aim * 0.4f : BASE_SPEED;
        glm::vec3 p = t.LocalPosition();
        p.z += time.DeltaTime() * speed;
        t.SetLocalPosition(p);
        // A long frame may pass several stop lines at once; each row still stops on its own.
        while (_aim < rows && _aim < stairs) {
            engine::GameObject* stair = _stairList[_aim].Get();
            const float stopLine = (stair != nullptr ? stair->GetTransform().LocalPosition().z : 0.0f) - stopGap +
                                   stairsParent->GetTransform().LocalPosition().z;
            if (p.z < stopLine)
                break;
            // This row stays behind, one step before the stair ahead of it.
            // Its line-up may still be under way (the bottom rows line up last): it ends here,
            // each body standing in its slot at the row's height.
            const auto& row = _stickmansFormation[_aim];
            const int k = static_cast<int>(row.size());
            const float spacing = RowSpacing(_aim);
            for (int d = 0; d < k; ++d)
                if (engine::GameObject* body = row[d].Get()) {
                    engine::Transform& bt = body->GetTransform();
                    // Tweens are looked up by the transform they move. One still running would go
                    // on writing its line-up position after the body has changed parent and pull
                    // it off its stair.
                    engine::Tweens::Kill(static_cast<const void*>(&bt));
                    if (auto* b = body->GetComponent<IStickmanBody>())
                        b->StopAtChest();
                    // From here on the body belongs to the ending itself and no longer moves with
                    // the carrier. Its height, one stair height per row index, is the one LineUp
                    // was raising it to, so it doesn't jump when the line-up was already done.
                    bt.SetParent(&GetTransform(), true);
                    bt.SetLocalPosition({SlotX(spacing, k, d), _stairSize.y * _aim, stopLine});
                }
            ++_aim;
            SoundVibration::PlayRunStairSound(0.7f + 0.05f * _aim);
            SoundVibration::Vibrate(engine::HapticPreset::Selection);
        }
        if (_aim < rows && _aim < stairs)
            co_await engine::NextFrame();
    }
    _isStickmansMoveToStair = false;
    // Rows equal to stairs is not enough for the chest: by then the last row has been left behind
    // and the carrier has none to bring on.
    _rewardIndex = RewardIndexFor(rows, stairs, _goOverAllStair);
    RewardChestController* chest = _chest.Get();
    if (_goOverAllStair) {
        SoundVibration::PlayTreasureWinSound();
        engine::GameObject* road = _chestRoad.Get();
        const float roadY = road != nullptr ? road->GetTransform().Position().y : 0.0f;
        engine::Random& random = GetRuntime().GetRandom();
        for (engine::Transform* child : std::vector<engine::Transform*>(carrier->GetTransform().Children())) {
            engine::GameObject& body = child->Owner();
            // Bodies at or below 0.5 in the carrier's space are already down and stay where they
            // are; only those higher up jump off the pyramid.
            if (body.GetComponent<IStickmanBody>() == nullptr || child->LocalPosition().y <= 0.5f)
                continue;
            const float angle = random.Range(0.0f, 6.2831853f);
            // The square root spreads the landing spots evenly over the disc, as area grows with
            // the square of the radius: a value of 0.25 gives radius 0.5, which encloses a quarter
            // of the area. Using the value directly would crowd the middle.
            const float radius = std::sqrt(random.Value());
            const glm::vec3 land{std::cos(angle) * radius, roadY + 2.0f, std::sin(angle) * radius};
            engine::Tweens::DOLocalJump(*child, land, 2.0f, 1, random.Range(0.3f, 0.5f));
            if (auto* rb = body.GetComponent<engine::Rigidbody>())
                rb->SetKinematic(false);
        }
        if (engine::GameObject* chestObject = chest != nullptr ? &chest->Owner() : nullptr) {
            const glm::vec3 target = chestObject->GetTransform().Position();
            while (true) {
                engine::Transform& t = carrier->GetTransform();
                const glm::vec3 here = t.Position();
                const float distance = glm::length(glm::vec2(target.x - here.x, target.z - here.z));
                // Distance is measured over the ground only, so the chest's height doesn't matter.
                // The last step may end nearer than 4.5, say at 4.2; setting z from the chest puts
                // the carrier at the same stopping line whatever the frame rate.
                if (distance <= 4.5f) {
                    t.SetPosition({here.x, here.y, target.z - 4.5f});
                    break;
                }
                glm::vec3 local = t.LocalPosition();
                local.z += time.DeltaTime() * BASE_SPEED * 1.2f;
                t.SetLocalPosition(local);
                co_await engine::NextFrame();
            }
        }
        for (engine::Transform* child : carrier->GetTransform().Children())
            if (auto* b = child->Owner().GetComponent<IStickmanBody>())
                b->StopAtChest();
        SoundVibration::Vibrate(engine::HapticPreset::Selection);
        if (chest != nullptr)
            chest->OpenChest();
        SoundVibration::PlayOpenTreasure();
    } else if (engine::GameObject* stair = _stairList[_rewardIndex].Get()) {
        // The stair lit up is the one whose value is reported below, since both use _rewardIndex.
        if (auto* controller = stair->GetComponent<StairController>())
            controller->DoEndColorAnimation();
        SoundVibration::PlayStickmanOnStairSound();
    }
    co_await engine::WaitForSeconds(WAIT_AFTER_REWARD_SECONDS);
    co_await engine::WaitForSeconds(WAIT_BEFORE_REPORT_SECONDS);
    // Fetched only after the waits, as the session may have ended during them. BaseUnitCount is
    // the number of bodies that arrived, without the fillers of the bottom row, so completing the
    // pyramid doesn't raise the reward.
    if (PlaySceneController* session = PlaySceneController::Instance()) {
        RewardData& reward = session->GetRewardData();
        reward.IsWin = true;
        reward.IsReachedChest = _goOverAllStair;
        reward.BaseUnitCount = static_cast<float>(_numberOfStickmans);
        reward.StairMultiplier = _stairValues[_rewardIndex];
        session->WinLevel(reward);
    }
}

} // namespace game
