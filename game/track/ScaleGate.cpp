/*
 * Shrinks the whole crowd once when its main body passes the gate, and reports the gate as the
 * session's step. The pose goes through the shared gate helpers, and the visual is sized from the
 * record's GateSize. Start captures the pose before applying the record, while ImportData applies
 * the record it has just read.
 */
#include "game/track/ScaleGate.h"

#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConstants.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"
#include "game/track/GatePose.h"
#include "game/track/GateVisualController.h"
#include "game/track/TrackRecord.h"

namespace game {

void ScaleGate::Start() {
    SetSaveDataInfo();
    SetUpGate();
}

void ScaleGate::OnTriggerEnter(engine::Collider& other) {
    if (_used || other.Owner().Layer() != GameConstants::PLAYER_MAIN_LAYER)
        return;
    // Set first, so further colliders on the main layer cannot start the shrink again.
    _used = true;
    ShrinkGroup();
    if (PlaySceneController* session = PlaySceneController::Instance())
        session->GetSessionData().StepId = _objectID;
}

void ScaleGate::ShrinkGroup() {
    engine::GameObject* group = stickManGroup.Get();
    // A group wired in the template takes precedence; otherwise the session's crowd root is used.
    // With neither, nothing shrinks, yet the gate still counts as used.
    if (group == nullptr)
        if (PlaySceneController* session = PlaySceneController::Instance())
            if (IPlayerCrowd* crowd = session->GetCharacterController())
                group = crowd->GetCrowdRoot();
    if (group != nullptr)
        engine::Tweens::DOScale(group->GetTransform(), SCALE, SECONDS);
}

void ScaleGate::ImportData(const std::string& data) {
    ImportTrackRecord(data, _customParameters, _objectID);
    SetUpGate();
}

void ScaleGate::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    id = _objectID;
    SetSaveDataInfo();
    data = engine::WriteJsonText(_customParameters);
}

void ScaleGate::SetSaveDataInfo() {
    StoreGatePose(GetTransform(), _customParameters);
}

void ScaleGate::SetUpGate() {
    ApplyGatePose(GetTransform(), _customParameters);
    // Searched for on each set-up, and a gate without a visual still gets its pose.
    _gateVisual = Owner().GetComponentInChildren<GateVisualController>(true);
    if (GateVisualController* visual = _gateVisual.Get())
        visual->SetUpSizedGate(_customParameters.GateSize);
}

} // namespace game
