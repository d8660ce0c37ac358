/*
 * Builds a row of sliding segments from a level record and keeps them moving. Start and ImportData
 * both end in SetUp, which corrects the record, copies it into the working fields, places the
 * object, then spawns and lays out the segments and sizes the fall volume. OrganizeBridge finishes
 * by starting the coroutine that sets the segments sliding one after another. SetUp may run again
 * on the same object, so segments are reused, and old tweens and the old coroutine are stopped
 * before new ones start.
 */
#include "game/track/Bridge.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/level/PlaySceneController.h"
#include "game/track/TrackRecord.h"

namespace game {

namespace {
// A segment's deck is this thick, its top at the road's height.
constexpr float DECK_THICKNESS = 0.5f;
// The fall volume spans the road and some, from just above the deck to below it.
constexpr float FALL_VOLUME_WIDTH = 16.0f;
constexpr float FALL_VOLUME_HEIGHT = 2.0f;
} // namespace

void Bridge::Start() {
    // The transform goes into the record first because SetUp writes the record back to the
    // transform; otherwise a bridge placed by hand would jump to the record's position.
    SetDataSaveInfo();
    SetUp();
}

void Bridge::ImportData(const std::string& data) {
    ImportTrackRecord(data, _customParameters, _objectID);
    SetUp();
}

void Bridge::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    id = _objectID;
    SetDataSaveInfo();
    data = engine::WriteJsonText(_customParameters);
}

void Bridge::SetDataSaveInfo() {
    _customParameters.Postion = GetTransform().Position();
    _customParameters.Rotation = GetTransform().Rotation();
}

void Bridge::SetUp() {
    BridgeData& r = _customParameters;
    if (r.NumberOfBridge < 0 || r.NumberOfBridge > MAX_SEGMENTS) {
        LogTrackRecordMember(_objectID, "NumberOfBridge", "outside 0.." + std::to_string(MAX_SEGMENTS));
        r.NumberOfBridge = std::clamp<int32_t>(r.NumberOfBridge, 0, MAX_SEGMENTS);
    }
    // Written as a negated comparison so that NaN is refused as well as zero and negative sizes.
    if (!(r.BridgeSize.x > 0.0f) || !(r.BridgeSize.y > 0.0f)) {
        LogTrackRecordMember(_objectID, "BridgeSize", "a segment needs a positive size");
        r.BridgeSize = BridgeData{}.BridgeSize;
    }
    _numberOfBridge = r.NumberOfBridge;
    _bridgeSize = r.BridgeSize;
    _moveDistance = r.MoveDistance;
    _timePerLoop = r.TimePerLoop;
    _timeDelayBetweenBridge = std::max(r.TimeDelayBetweenBridge, 0.0f);
    GetTransform().SetPosition(r.Postion);
    GetTransform().SetRotation(r.Rotation);
    if (PlaySceneController* session = PlaySceneController::Instance())
        if (LevelMaker* maker = session->GetLevelMakerController())
            maker->OpenGapEndsAt(r.Postion.z);
    SpawnNewBridge();
    OrganizeBridge();
    if (engine::BoxCollider* fall = _fallVolume.Get()) {
        // The default record gives 3 x 3 = 9 along the road, centred at 4.5. The floor of 0.01
        // keeps the box's size positive when there are no segments.
        const float length = std::max(_bridgeSize.y * static_cast<float>(_numberOfBridge), 0.01f);
        fall->SetSize({FALL_VOLUME_WIDTH, FALL_VOLUME_HEIGHT, length});
        fall->SetCenter({0.0f, -0.5f, 0.5f * length});
    }
}

void Bridge::SpawnNewBridge() {
    if (_numberOfBridge <= 0 || !_bridgePrefab)
        return;
    // The list only grows: when a later record asks for fewer segments, the spares stay and
    // OrganizeBridge hides them. A factory that returns null ends the loop, which would otherwise
    // never finish.
    while (static_cast<int>(_existingBridgeSegments.size()) < _numberOfBridge) {
        engine::GameObject* segment = _bridgePrefab(Owner());
        if (segment == nullptr)
            return;
        _existingBridgeSegments.emplace_back(segment);
    }
}

void Bridge::OrganizeBridge() {
    if (_existingBridgeSegments.empty() || _numberOfBridge == 0) {
        for (auto& segment : _existingBridgeSegments)
            if (engine::GameObject* go = segment.Get())
                go->SetActive(false);
        return;
    }
    // A slide still running from an earlier layout would keep overwriting the positions set below.
    for (auto& segment : _existingBridgeSegments)
        if (engine::GameObject* go = segment.Get())
            engine::Tweens::Kill(&go->GetTransform());
    for (size_t i = 0; i < _existingBridgeSegments.size(); ++i) {
        engine::GameObject* go = _existingBridgeSegments[i].Get();
        if (go == nullptr)
            continue;
        if (static_cast<int>(i) >= _numberOfBridge) {
            go->SetActive(false);
            continue;
        }
        go->SetActive(true);
        engine::Transform& t = go->GetTransform();
        t.SetLocalScale({_bridgeSize.x, 1.0f, _bridgeSize.y});
        // Half a segment is added because the deck is centred on its origin: with length 3 the
        // centres lie at 1.5, 4.5 and 7.5, so the row starts at the bridge's own origin and has no
        // gaps.
        t.SetLocalPosition(
            {-_moveDistance, 0.0f, _bridgeSize.y * 0.5f + _bridgeSize.y * static_cast<float>(i)});
        // Collider sizes ignore the scale: the deck's box is sized here.
        if (auto* deck = go->GetComponent<engine::BoxCollider>()) {
            deck->SetSize({_bridgeSize.x, DECK_THICKNESS, _bridgeSize.y});
            // Lowered by half its thickness, the box spans -0.5 to 0, which puts its top at the
            // segment's origin.
            deck->SetCenter({0.0f, -0.5f * DECK_THICKNESS, 0.0f});
        }
        if (auto* renderer = go->GetComponentInChildren<engine::MeshRenderer>()) {
            renderer->SetColor(engine::ColorProperty::Main,
                               _bridgeColors[static_cast<size_t>(_colorIndex) % _bridgeColors.size()]);
            _colorIndex = (_colorIndex + 1) % static_cast<int>(_bridgeColors.size());
        }
    }
    // The previous run may still be waiting between segments and would go on starting slides
    // beside the new one.
    StopCoroutine(_bridgeMoveCoroutine);
    _bridgeMoveCoroutine = StartCoroutine(Co_StartBridgesMovement());
}

engine::Coroutine Bridge::Co_StartBridgesMovement() {
    // With no distance or no duration there is no slide, and the segments stay where
    // OrganizeBridge put them.
    if (!(_moveDistance > 0.0f) || !(_timePerLoop > 0.0f))
        co_return;
    for (int i = 0; i < _numberOfBridge && i < static_cast<int>(_existingBridgeSegments.size()); ++i) {
        if (engine::GameObject* go = _existingBridgeSegments[static_cast<size_t>(i)].Get()) {
            engine::Transform& t = go->GetTransform();
            engine::Tweens::Kill(&t);
            const float z = t.LocalPosition().z;
            t.SetLocalPosition({-_moveDistance, 0.0f, z});
            // Runs from -MoveDistance to +MoveDistance and back without end. By default one
            // crossing of 8 units takes 2 seconds, and segments 0, 1 and 2 start at 0, 0.5 and 1
            // second, which gives the row its stagger.
            engine::Tweens::DOLocalMove(t, {_moveDistance, 0.0f, z}, _timePerLoop)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
        if (_timeDelayBetweenBridge > 0.0f)
            co_await engine::WaitForSeconds(_timeDelayBetweenBridge);
    }
}

} // namespace game
