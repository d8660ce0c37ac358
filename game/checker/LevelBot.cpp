#include "game/checker/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/level/LevelMaker.h"
#include "game/level/PlaySceneController.h"
#include "game/level/RoadSegmentController.h"
#include "game/track/Bridge.h"
#include "game/track/MultiplierGate.h"
#include "game/track/ObstacleController.h"
#include "game/track/OpenableBridge.h"

namespace game {

namespace {

constexpr int64_t FINGER = 77;
// Where the finger rests: the lower middle of the screen, clear of the HUD's buttons.
constexpr float FINGER_HEIGHT = 300.0f;
constexpr float ROAD_HALF_WIDTH = 6.0f;
// A hole segment's gap: 4.5 units from the rail on its side.
constexpr float HOLE_INNER_X = 1.5f;
constexpr float SAMPLE_STEP = 0.25f;
// Every body that drifts over a hole falls, and the group trails behind its centre as it turns:
// weigh a hole above what the share of the crowd over it says.
constexpr float HOLE_SHARE = 3.0f;

CharacterMovementController* Movement(PlaySceneController& session) {
    auto* crowd = dynamic_cast<CharacterController*>(session.GetCharacterController());
    return crowd != nullptr ? crowd->GetMovementController() : nullptr;
}

// How far the bodies of a crowd of `count` spread either side of its centre.
float HalfWidthFor(int count) {
    const float shown = static_cast<float>(std::clamp(count, 1, 1000));
    return std::clamp(0.55f * std::sqrt(shown / 3.1415927f), 0.6f, ROAD_HALF_WIDTH);
}

float Overlap(float aFrom, float aTo, float bFrom, float bTo) {
    return std::max(0.0f, std::min(aTo, bTo) - std::max(aFrom, bFrom));
}

int AfterGate(bool multiply, float value, int count) {
    return count + MultiplierGate::StickmanChange(multiply ? GateType::Multiply : GateType::Add, value, count);
}

} // namespace

LevelBot::LevelBot(engine::Runtime& runtime, LevelBotStyle style) : _runtime(runtime), _style(style) {}

void LevelBot::Scan() {
    _scanned = true;
    PlaySceneController* session = PlaySceneController::Instance();
    LevelMaker* maker = session != nullptr ? session->GetLevelMakerController() : nullptr;
    if (maker == nullptr)
        return;
    engine::World& world = _runtime.GetWorld();

    // The road's shape: holes at one side, and gaps across the whole road.
    const auto& entries = maker->GetRoadSegments();
    const auto controllers = maker->GetSegmentControllers();
    float z = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        const float length = static_cast<float>(entries[i].Length);
        const RoadSegmentController* segment = i < controllers.size() ? controllers[i] : nullptr;
        if (segment == nullptr)
            _gaps.push_back({z, z + length, {}});
        else if (segment->GetSegmentType() == SegmentType::leftHole)
            _dangers.push_back({z, z + length, -ROAD_HALF_WIDTH - 1.0f, -HOLE_INNER_X, HOLE_SHARE});
        else if (segment->GetSegmentType() == SegmentType::rightHole)
            _dangers.push_back({z, z + length, HOLE_INNER_X, ROAD_HALF_WIDTH + 1.0f, HOLE_SHARE});
        z += length;
    }
    for (Bridge* bridge : world.FindObjectsOfType<Bridge>()) {
        const float bz = bridge->GetTransform().Position().z;
        for (Gap& gap : _gaps)
            if (bz >= gap.zFrom - 2.0f && bz <= gap.zTo)
                gap.bridge = bridge;
    }
    for (OpenableBridge* bridge : world.FindObjectsOfType<OpenableBridge>()) {
        const glm::vec3 at = bridge->GetTransform().Position() + bridge->GetSaveData().ButtonLocalPostion;
        _buttons.push_back({at.x, at.z, bridge});
    }

    // Deadly parts: the band each obstacle's moving part sweeps, widened by its size.
    for (ObstacleController* obstacle : world.FindObjectsOfType<ObstacleController>()) {
        const glm::vec3 at = obstacle->GetTransform().Position();
        const ObstacleSaveData& record = obstacle->GetSaveData();
        const float sx = std::fabs(record.Scale.x), sz = std::fabs(record.Scale.z);
        const std::string& id = obstacle->_objectID;
        if (id == "Obstacle_SlideBlock") {
            const float lo = std::min(record.StartMoveTarget.x, record.EndMoveTarget.x);
            const float hi = std::max(record.StartMoveTarget.x, record.EndMoveTarget.x);
            _dangers.push_back({at.z - 1.2f * sz, at.z + 1.2f * sz, at.x + lo - 1.3f * sx, at.x + hi + 1.3f * sx, 0.6f});
        } else if (id == "Obstacle_SpinBar" || id == "Obstacle_SpinHammer") {
            const float reach = (id == "Obstacle_SpinBar" ? 5.0f : 4.7f) * sx + 0.4f;
            _dangers.push_back({at.z - reach, at.z + reach, at.x - reach, at.x + reach, 0.4f});
        } else if (id == "Obstacle_Crusher") {
            const float half = 3.5f * sx + 0.4f;
            _dangers.push_back({at.z - 1.5f * sz, at.z + 1.5f * sz, at.x - half, at.x + half, 0.6f});
        }
    }

    // Gates in rows, nearest first.
    std::vector<MultiplierGate*> gates = world.FindObjectsOfType<MultiplierGate>();
    std::sort(gates.begin(), gates.end(), [](MultiplierGate* a, MultiplierGate* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    for (MultiplierGate* gate : gates) {
        const glm::vec3 at = gate->GetTransform().Position();
        if (_gateRows.empty() || std::fabs(_gateRows.back().z - at.z) > 1.0f)
            _gateRows.push_back({at.z, {}});
        const float half = 3.0f * gate->GetGateSize();
        _gateRows.back().gates.push_back(
            {at.x - half, at.x + half, gate->GetGateType() == GateType::Multiply, gate->GetGateValue()});
    }
}

float LevelBot::CostAt(float x, float crowdZ, float crowdX, int count, float halfWidth) const {
    const float n = static_cast<float>(std::max(count, 1));
    const float span = 2.0f * halfWidth;
    float cost = 0.01f * n * std::fabs(x - crowdX); // a steady hand: no twitching for nothing
    for (const Danger& d : _dangers) {
        // The bodies trail up to a crowd's width behind its centre.
        if (d.zTo < crowdZ - 2.0f * halfWidth - 1.5f || d.zFrom > crowdZ + LOOK_AHEAD)
            continue;
        cost += Overlap(x - halfWidth, x + halfWidth, d.xFrom, d.xTo) / span * d.share * n;
    }
    // The next row of gates: each gate pays for the share of the crowd that would reach it first.
    for (const GateRow& row : _gateRows) {
        if (row.z < crowdZ + 0.5f)
            continue;
        if (row.z > crowdZ + LOOK_AHEAD)
            break;
        for (const GateRow::Gate& g : row.gates) {
            const float share = Overlap(x - halfWidth, x + halfWidth, g.xFrom, g.xTo) / span;
            const bool centred = x >= g.xFrom && x <= g.xTo;
            cost -= (share + (centred ? 1.0f : 0.0f)) * static_cast<float>(AfterGate(g.multiply, g.value, count) - count);
        }
        break;
    }
    // An unpressed drawbridge's button ahead: be on it.
    for (const Button& b : _buttons) {
        const OpenableBridge* bridge = b.bridge.Get();
        if (bridge == nullptr || bridge->IsDeckOn() || b.z < crowdZ - 1.0f || b.z > crowdZ + LOOK_AHEAD)
            continue;
        // One body on it is enough; a hole on the way still weighs more than the button.
        cost += std::clamp((std::fabs(x - b.x) - (halfWidth - 0.5f)) * 0.5f, 0.0f, 1.0f) * 2.0f * n;
    }
    // Sliding decks over a gap: ride the next deck where it is now.
    for (const Gap& gap : _gaps) {
        const Bridge* bridge = gap.bridge.Get();
        if (bridge == nullptr || gap.zFrom > crowdZ + 6.0f || gap.zTo < crowdZ)
            continue;
        float best = 1e9f, deckX = 0.0f;
        for (const auto& ref : bridge->GetSegments())
            if (const engine::GameObject* deck = ref.Get()) {
                const glm::vec3 p = deck->GetTransform().Position();
                const float ahead = p.z + 1.5f - crowdZ;
                if (ahead >= 0.0f && ahead < best) {
                    best = ahead;
                    deckX = p.x;
                }
            }
        if (best < 1e8f)
            cost += std::fabs(x - deckX) * n;
    }
    return cost;
}

float LevelBot::ChooseX(float crowdZ, float crowdX, int count) const {
    PlaySceneController* session = PlaySceneController::Instance();
    CharacterMovementController* movement = session != nullptr ? Movement(*session) : nullptr;
    const float limit = movement != nullptr ? movement->GetHorizontalMoveLimit() : 5.0f;
    const float halfWidth = HalfWidthFor(count);
    float bestX = crowdX, bestCost = CostAt(crowdX, crowdZ, crowdX, count, halfWidth);
    for (float x = -limit; x <= limit + 1e-3f; x += SAMPLE_STEP) {
        const float c = CostAt(x, crowdZ, crowdX, count, halfWidth);
        if (c < bestCost - 1e-4f) {
            bestCost = c;
            bestX = x;
        }
    }
    return bestX;
}

void LevelBot::Step() {
    auto* touch = _runtime.GetSystem<engine::TouchInput>();
    if (touch == nullptr)
        return;
    const float width = static_cast<float>(std::max(_runtime.GetScreen().Width(), 1));
    if (!_fingerDown) {
        _finger = {width * 0.5f, FINGER_HEIGHT};
        touch->ScriptPointerDown(FINGER, _finger);
        _fingerDown = true;
        return;
    }
    if (_style == LevelBotStyle::Careless)
        return;
    PlaySceneController* session = PlaySceneController::Instance();
    if (session == nullptr)
        return;
    if (!_scanned)
        Scan();
    CharacterMovementController* movement = Movement(*session);
    IPlayerCrowd* crowd = session->GetCharacterController();
    if (movement == nullptr || crowd == nullptr || !movement->GetIsMovable())
        return;
    const engine::GameObject* target = movement->_stickmanMoveTarget.Get();
    const engine::GameObject* group = movement->_stickmanParent.Get();
    if (target == nullptr || group == nullptr)
        return;
    const float targetX = target->GetTransform().LocalPosition().x;
    const float crowdX = group->GetTransform().LocalPosition().x;
    _desiredX = ChooseX(crowd->GetForwardPosition(), crowdX, crowd->GetNumberOfStickman());

    // One frame of drag moves the steering target by the drag in tenths of the screen width.
    const float perPixel = 10.0f / width * std::max(movement->_moveHorizontalSpeed, 1e-3f);
    const float steer = std::clamp(_desiredX - targetX, -MAX_STEER_PER_FRAME, MAX_STEER_PER_FRAME);
    const float next = _finger.x + steer / perPixel;
    if (next < 4.0f || next > width - 4.0f) {
        // Out of screen: lift and put the finger down again in the middle, as a thumb would.
        touch->ScriptPointerUp(FINGER);
        _fingerDown = false;
        return;
    }
    _finger.x = next;
    touch->ScriptPointerMove(FINGER, _finger);
}

void LevelBot::Release() {
    if (!_fingerDown)
        return;
    if (auto* touch = _runtime.GetSystem<engine::TouchInput>())
        touch->ScriptPointerUp(FINGER);
    _fingerDown = false;
}

} // namespace game
