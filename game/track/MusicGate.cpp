/*
 * Places a gate, starts its character's music during set-up and turns that music up when the
 * crowd's main body crosses. The character is cut from the object's identifier, so the identifier
 * has to be in place before the first set-up. Music is tied to the gate's own object, while a
 * crossing deactivates the object of the visual. As with other gates, the crowd's busy status
 * decides whether a crossing counts.
 */
#include "game/track/MusicGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/services/SoundVibration.h"
#include "game/track/GatePose.h"
#include "game/track/GateVisualController.h"
#include "game/track/TrackRecord.h"

namespace game {

// For "Gate_Bopper_2" the underscores are at 4 and 11, so 11 - 4 - 1 = 6 characters from position
// 5 give "Bopper". With one underscore the rest of the text is taken, which is empty if the
// underscore comes last.
std::string MusicGate::CharacterName(const std::string& objectID) {
    const size_t first = objectID.find('_');
    if (first == std::string::npos)
        return std::string();
    const size_t second = objectID.find('_', first + 1);
    return objectID.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void MusicGate::Start() {
    // Saves the pose before SetUpGate reads it back; the other way round, a gate without imported
    // data would lose its place.
    SetSaveDataInfo();
    SetUpGate();
}

void MusicGate::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().Layer() != GameConstants::PLAYER_MAIN_LAYER)
        return;
    if (PlaySceneController* session = PlaySceneController::Instance())
        if (IPlayerCrowd* crowd = session->GetCharacterController())
            OnEnterTheGate(*crowd);
}

void MusicGate::ImportData(const std::string& data) {
    ImportTrackRecord(data, _customParameters, _objectID);
    SetUpGate();
}

void MusicGate::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    // There is no ignore flag here, so a music gate yields an entry on each export.
    id = _objectID;
    SetSaveDataInfo();
    data = engine::WriteJsonText(_customParameters);
}

void MusicGate::SetSaveDataInfo() {
    StoreGatePose(GetTransform(), _customParameters);
}

void MusicGate::SetUpGate() {
    ApplyGatePose(GetTransform(), _customParameters);
    _gateVisual = Owner().GetComponentInChildren<GateVisualController>(true);
    if (GateVisualController* visual = _gateVisual.Get())
        visual->SetUpGateVisual(*this);
    _character = CharacterName(_objectID);
    // Set up twice before the first frame (import, then activation); the music starts once.
    if (!_musicStarted) {
        _musicStarted = true;
        SoundVibration::StartGateMusic(Owner(), _character);
    }
}

void MusicGate::OnEnterTheGate(IPlayerCrowd& character) {
    if (character.GetIsBusyStatus())
        return;
    character.SetCharacterBusy();
    if (GateVisualController* visual = _gateVisual.Get())
        visual->Owner().SetActive(false);
    // The setting is read at the moment of crossing. With music off the gate is still used up and
    // reported, but _turnedUp stays false.
    if (SaveManager::PlayerSettingData().IsMusicOn) {
        _turnedUp = true;
        SoundVibration::TurnUpGateMusic(Owner());
    }
    if (PlaySceneController* session = PlaySceneController::Instance())
        session->GetSessionData().StepId = _objectID;
}

} // namespace game
