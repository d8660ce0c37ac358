/*
 * Sets up a pad from its record and switches the crowd between ranged and normal as its tagged
 * body enters and leaves the trigger. Awake must come before SetUp, because it finds the collider
 * that SetUp sizes. SetUp limits the record's values, then places the trigger, the end part and
 * the boxes from them. Entering works once per pad, while leaving is acted on every time.
 */
#include "game/track/RangerPad.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"
#include "game/track/TrackRecord.h"
#include "game/track/WoodenBox.h"

namespace game {

void RangerPad::Awake() {
    Owner().SetLayer(GameConstants::Range_PAD_LAYER);
    _collider = Owner().GetComponent<engine::BoxCollider>();
}

void RangerPad::Start() {
    SetSaveData();
    SetUp();
}

IPlayerCrowd* RangerPad::Crowd() {
    // Looked up on first need and then kept. While there is no session or crowd the result is null
    // and the next call tries again, so callers must check it.
    if (_characterController.Get() == nullptr)
        if (PlaySceneController* session = PlaySceneController::Instance())
            _characterController = session->_characterController;
    return _characterController.Get();
}

void RangerPad::OnTriggerEnter(engine::Collider& other) {
    if (_isActivated || !other.Owner().CompareTag(GameConstants::PLAYER_TAG))
        return;
    if (IPlayerCrowd* crowd = Crowd()) {
        crowd->SetStickmanToRange();
        // Set only once a crowd has been told, so an entry that finds none does not use up the
        // pad.
        _isActivated = true;
    }
}

void RangerPad::OnTriggerExit(engine::Collider& other) {
    if (!other.Owner().CompareTag(GameConstants::PLAYER_TAG))
        return;
    if (IPlayerCrowd* crowd = Crowd())
        crowd->SetStickmanToNormal();
}

void RangerPad::ImportData(const std::string& data) {
    ImportTrackRecord(data, _customParamters, _objectID);
    SetUp();
}

void RangerPad::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    id = _objectID;
    SetSaveData();
    data = engine::WriteJsonText(_customParamters);
}

void RangerPad::SetSaveData() {
    _customParamters.Postion = GetTransform().Position();
    _customParamters.Rotation = GetTransform().Rotation();
}

void RangerPad::SetUp() {
    RangePadData& r = _customParamters;
    // A distance of 250 becomes 200; zero, a negative or NaN becomes the default of 30. Small
    // positive values such as 0.5 pass unchanged.
    if (!(r.BoxesDistance > 0.0f) || r.BoxesDistance > MAX_DISTANCE) {
        LogTrackRecordMember(_objectID, "BoxesDistance", "outside (0, 200]");
        r.BoxesDistance = std::clamp(r.BoxesDistance > 0.0f ? r.BoxesDistance : RangePadData{}.BoxesDistance,
                                     1.0f, MAX_DISTANCE);
    }
    // Only the upper end is limited, so 1500 becomes 999. Zero and negative values are kept on
    // purpose: SetUpBox reads them as no box.
    for (auto [hp, name] : {std::pair{&r.LeftBoxHP, "LeftBoxHP"}, std::pair{&r.RightBoxHP, "RightBoxHP"}})
        if (*hp > MAX_HP) {
            LogTrackRecordMember(_objectID, name, "above 999");
            *hp = MAX_HP;
        }
    GetTransform().SetPosition(r.Postion);
    GetTransform().SetRotation(r.Rotation);
    _boxesDistance = r.BoxesDistance;
    _leftBoxHP = r.LeftBoxHP;
    _rightBoxHP = r.RightBoxHP;
    if (engine::BoxCollider* volume = _collider.Get()) {
        volume->SetTrigger(true);
        // The box is centred on its middle, so half the distance is added to make it start at the
        // pad's origin: a distance of 30 gives a centre at 15 and a span from 0 to 30.
        volume->SetCenter({0.0f, 0.0f, _boxesDistance * 0.5f});
        volume->SetSize({VOLUME_SIZE, VOLUME_SIZE, _boxesDistance});
    }
    if (engine::GameObject* end = _rangerEndPart.Get())
        end->GetTransform().SetLocalPosition({0.0f, 0.0f, _boxesDistance});
    SetUpBox(_leftWoodenBox.Get(), _leftBoxHP);
    SetUpBox(_rightWoodenBox.Get(), _rightBoxHP);
}

void RangerPad::SetUpBox(engine::GameObject* box, int HP) {
    if (box == nullptr)
        return;
    if (HP <= 0) {
        box->SetActive(false);
        return;
    }
    // An earlier record may have hidden this box, so it is shown again before its hit points are
    // set.
    box->SetActive(true);
    if (auto* wooden = box->GetComponent<WoodenBox>())
        wooden->SetUp(HP);
}

void RangerPad::StopSlowdownStickman() {
    engine::Log::Info("Release Stickman");
    if (IPlayerCrowd* crowd = Crowd())
        crowd->ReleaseGroupAfterBreakBox();
}

} // namespace game
