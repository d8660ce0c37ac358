/*
 * Lays out a row of pads from the record and makes stickman bodies that enter its trigger jump.
 * Import and Start both end in SetUp, which places the object, limits the pad count, builds
 * missing pads and fits the trigger to the row. The count SetUp keeps also decides whether the
 * trigger handler reacts.
 */
#include "game/track/JumpPad.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameConstants.h"
#include "game/level/IStickmanBody.h"
#include "game/level/PlaySceneController.h"
#include "game/services/SoundVibration.h"
#include "game/track/TrackRecord.h"

namespace game {

namespace {
constexpr float TRIGGER_HEIGHT = 1.0f;
constexpr float TRIGGER_DEPTH = 2.0f;
} // namespace

void JumpPad::Start() {
    // The current pose is saved first because SetUp places the object from the record; without
    // this, a row that was never imported would jump to the record's default position.
    SetDataSaveInfo();
    SetUp();
}

void JumpPad::OnTriggerEnter(engine::Collider& other) {
    if (_numberOfPad <= 0 || other.Owner().Layer() != GameConstants::PLAYER_LAYER)
        return;
    IStickmanBody* body = other.Owner().GetComponent<IStickmanBody>();
    if (body == nullptr)
        return;
    body->Jump(JUMP_POWER);
    PlayJumpSound();
    if (PlaySceneController* session = PlaySceneController::Instance())
        session->GetSessionData().StepId = _objectID;
}

void JumpPad::ImportData(const std::string& data) {
    ImportTrackRecord(data, _customParameters, _objectID);
    SetUp();
}

void JumpPad::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    if (_isIgnoreSave) {
        id.reset();
        data.reset();
        return;
    }
    id = _objectID;
    // Refreshes the pose so the text holds where the row stands now. Its y is written as it is,
    // though SetUp puts the row at 0 again.
    SetDataSaveInfo();
    data = engine::WriteJsonText(_customParameters);
}

void JumpPad::SetDataSaveInfo() {
    _customParameters.Postion = GetTransform().Position();
    _customParameters.Rotation = GetTransform().Rotation();
}

float JumpPad::PadLocalX(int i, int count, float size) {
    // Four pads of 2.5 start at 1.25 - 5 = -3.75 and step by 2.5: -3.75, -1.25, 1.25, 3.75.
    return size * 0.5f + size * static_cast<float>(i) - size * static_cast<float>(count) * 0.5f;
}

void JumpPad::SetUp() {
    engine::Transform& t = GetTransform();
    t.SetPosition({_customParameters.Postion.x, 0.0f, _customParameters.Postion.z});
    t.SetRotation(_customParameters.Rotation);
    // The limited count goes back into the record too, so a later export writes it: 12 becomes 8,
    // -1 becomes 0.
    if (_customParameters.NumberOfPads > MAX_PADS || _customParameters.NumberOfPads < 0) {
        LogTrackRecordMember(_objectID, "NumberOfPads", "outside 0.." + std::to_string(MAX_PADS));
        _customParameters.NumberOfPads = std::clamp<int32_t>(_customParameters.NumberOfPads, 0, MAX_PADS);
    }
    _numberOfPad = _customParameters.NumberOfPads;
    // Builds only the shortfall, reusing pads from an earlier set-up. A factory that returns null
    // must end the loop, since the list would not grow.
    while (static_cast<int>(_padPrefabList.size()) < _numberOfPad && _padPrefab) {
        engine::GameObject* pad = _padPrefab(Owner());
        if (pad == nullptr)
            break;
        _padPrefabList.emplace_back(pad);
    }
    for (size_t i = 0; i < _padPrefabList.size(); ++i) {
        engine::GameObject* pad = _padPrefabList[i].Get();
        if (pad == nullptr)
            continue;
        const int index = static_cast<int>(i);
        pad->SetActive(index < _numberOfPad);
        if (index < _numberOfPad)
            pad->GetTransform().SetLocalPosition({PadLocalX(index, _numberOfPad, _padSize), 0.0f, 0.0f});
    }
    if (engine::BoxCollider* trigger = _trigger.Get()) {
        // Four pads of 2.5 give a width of 10; the 0.01 floor keeps the box from having zero width
        // when the row is empty.
        trigger->SetSize({std::max(_padSize * static_cast<float>(_numberOfPad), 0.01f), TRIGGER_HEIGHT,
                          TRIGGER_DEPTH});
        // Raised by half its height, the box stands on the ground instead of being half sunk in
        // it.
        trigger->SetCenter({0.0f, 0.5f * TRIGGER_HEIGHT, 0.0f});
        trigger->SetEnabled(_numberOfPad > 0);
    }
}

void JumpPad::PlayJumpSound() {
    if (_isSoundPlayed)
        return;
    _isSoundPlayed = true;
    SoundVibration::PlayJumpSound();
}

} // namespace game
