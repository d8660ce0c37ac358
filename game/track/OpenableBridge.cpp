/*
 * Builds a drawbridge from its level record and switches it between raised and lowered. SetUp
 * corrects the length, places the bridge and sizes decks, far hinge and fall volume from that one
 * length, then calls Activate or Deactivate. Those two turn the leaves with a tween but switch the
 * deck colliders at once, so what can be stood on does not wait for the animation. Start captures
 * the placement before SetUp, while ImportData applies the record it has just read.
 */
#include "game/track/OpenableBridge.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/level/PlaySceneController.h"
#include "game/track/TrackRecord.h"

namespace game {

namespace {
constexpr float DECK_THICKNESS = 0.5f;
constexpr float DECK_WIDTH = 12.0f;
constexpr float FALL_VOLUME_WIDTH = 16.0f;
constexpr float FALL_VOLUME_HEIGHT = 2.0f;
// A raised leaf stands upright: a quarter turn about its hinge, up and away from the gap.
constexpr float RAISED_DEGREES = 90.0f;

void TurnDoor(engine::GameObject* door, const glm::vec3& degrees) {
    if (door == nullptr)
        return;
    // A turn may still be running, for instance when the button is pressed within 0.8 s of SetUp
    // raising the leaves; two tweens would then pull the same leaf toward different angles.
    engine::Tweens::Kill(&door->GetTransform());
    engine::Tweens::DOLocalRotate(door->GetTransform(), degrees, OpenableBridge::DOOR_SECONDS)
        .SetEase(engine::Ease::OutBack);
}
} // namespace

void OpenableBridge::Start() {
    // Done before SetUp, which would otherwise move the bridge and its button to the record's
    // older positions.
    SetSaveData();
    SetUp();
}

void OpenableBridge::ImportData(const std::string& data) {
    ImportTrackRecord(data, _customParameters, _objectID);
    SetUp();
}

void OpenableBridge::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    id = _objectID;
    SetSaveData();
    data = engine::WriteJsonText(_customParameters);
}

void OpenableBridge::SetSaveData() {
    _customParameters.Postion = GetTransform().Position();
    _customParameters.Rotation = GetTransform().Rotation();
    if (engine::GameObject* button = _button.Get())
        _customParameters.ButtonLocalPostion = button->GetTransform().LocalPosition();
}

void OpenableBridge::SetUp() {
    OpenableBridgeData& r = _customParameters;
    // The negated test also catches NaN. A length of 80 becomes 60; zero, a negative or NaN
    // becomes the record type's default. A length of 0.5 is within the range and stays as it is.
    if (!(r.BridgeLength > 0.0f) || r.BridgeLength > MAX_LENGTH) {
        LogTrackRecordMember(_objectID, "BridgeLength", "outside (0, 60]");
        r.BridgeLength = std::clamp(r.BridgeLength > 0.0f ? r.BridgeLength : OpenableBridgeData{}.BridgeLength,
                                    1.0f, MAX_LENGTH);
    }
    GetTransform().SetPosition(r.Postion);
    GetTransform().SetRotation(r.Rotation);
    if (PlaySceneController* session = PlaySceneController::Instance())
        if (LevelMaker* maker = session->GetLevelMakerController())
            maker->OpenGapEndsAt(r.Postion.z);
    if (engine::GameObject* button = _button.Get())
        button->GetTransform().SetLocalPosition(r.ButtonLocalPostion);
    _bridgeLength = r.BridgeLength;
    _currentIsActivated = _isActivated;
    // Each half hangs from its leaf's hinge and reaches the middle of the bridge.
    for (engine::GameObject* half : {_frontBridgeModel.Get(), _backBridgeModel.Get()}) {
        if (half == nullptr)
            continue;
        engine::Transform& t = half->GetTransform();
        // For a length of 10 each half is centred 2.5 from its hinge and scaled to 5 along z, so
        // the two share the gap equally.
        t.SetLocalPosition({0.0f, 0.0f, _bridgeLength * 0.25f});
        glm::vec3 s = t.LocalScale();
        s.z = _bridgeLength * 0.5f;
        t.SetLocalScale(s);
        if (auto* deck = half->GetComponent<engine::BoxCollider>()) {
            deck->SetSize({DECK_WIDTH, DECK_THICKNESS, _bridgeLength * 0.5f});
            // Lowering the centre by half the thickness puts the deck's top face level with the
            // half's own origin.
            deck->SetCenter({0.0f, -0.5f * DECK_THICKNESS, 0.0f});
        }
    }
    // Only the far hinge moves with the length; the near one keeps the template's position.
    if (engine::GameObject* back = _backBridgeDoor.Get())
        back->GetTransform().SetLocalPosition({0.0f, 0.0f, _bridgeLength});
    if (engine::BoxCollider* fall = _fallVolume.Get()) {
        fall->SetSize({FALL_VOLUME_WIDTH, FALL_VOLUME_HEIGHT, _bridgeLength});
        // Centred at half the length, the volume runs from the near hinge to the far one: 0 to 10
        // along z for a length of 10.
        fall->SetCenter({0.0f, -0.5f, 0.5f * _bridgeLength});
    }
    if (_isActivated)
        Activate();
    else
        Deactivate();
}

void OpenableBridge::Deactivate() {
    _isActivated = false;
    TurnDoor(_frontBridgeDoor.Get(), {-RAISED_DEGREES, 0.0f, 0.0f});
    // The back leaf keeps its 180 degree yaw both raised and lowered, so its half points back
    // toward the front leaf.
    TurnDoor(_backBridgeDoor.Get(), {-RAISED_DEGREES, 180.0f, 0.0f});
    SetDeckColliders(false);
}

void OpenableBridge::Activate() {
    TurnDoor(_frontBridgeDoor.Get(), {0.0f, 0.0f, 0.0f});
    TurnDoor(_backBridgeDoor.Get(), {0.0f, 180.0f, 0.0f});
    SetDeckColliders(true);
    // SetUp reaches this too when the template starts lowered, so the step can be reported without
    // a button press.
    if (PlaySceneController* session = PlaySceneController::Instance())
        session->GetSessionData().StepId = _objectID;
}

void OpenableBridge::SetDeckColliders(bool on) {
    for (engine::GameObject* half : {_frontBridgeModel.Get(), _backBridgeModel.Get()})
        if (half != nullptr)
            if (auto* deck = half->GetComponent<engine::BoxCollider>())
                deck->SetEnabled(on);
}

// Reads the front half only, which stands for both because SetDeckColliders switches them
// together. A missing half or collider counts as off.
bool OpenableBridge::IsDeckOn() const {
    const engine::GameObject* half = _frontBridgeModel.Get();
    const auto* deck = half != nullptr ? half->GetComponent<engine::BoxCollider>() : nullptr;
    return deck != nullptr && deck->Enabled();
}

} // namespace game
