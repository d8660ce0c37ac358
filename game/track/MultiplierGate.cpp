/*
 * Changes the size of the crowd when its main body enters the gate. Import reads the record,
 * brings the value into range and places the gate; a crossing turns type, value and current count
 * into a change, hands it to the crowd and hides the gate. The crowd's busy status is the state
 * gates share, and it keeps a pair crossed together from both counting.
 */
#include "game/track/MultiplierGate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/PlaySceneController.h"
#include "game/track/GatePose.h"
#include "game/track/GateVisualController.h"

namespace game {

namespace {
// Rounds halves to even and stays within an int (a NaN changes nothing).
int ToInt(float change) {
    // Must come before the clamp, which lets a NaN through, and rounding a NaN gives no defined
    // number.
    if (std::isnan(change))
        return 0;
    // Just below the largest int, 2147483647, which a float cannot hold exactly: it would round up
    // to 2147483648 and overflow.
    const float LIMIT = 2.0e9f;
    return static_cast<int>(std::lrint(std::clamp(change, -LIMIT, LIMIT)));
}
} // namespace

void MultiplierGate::Start() {
    // Stored before it is applied, or a gate that was never imported would move to the record's
    // default position.
    SetSaveDataInfo();
    SetUpGate();
}

void MultiplierGate::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().Layer() != GameConstants::PLAYER_MAIN_LAYER)
        return;
    PlaySceneController* session = PlaySceneController::Instance();
    if (session == nullptr)
        return;
    if (IPlayerCrowd* crowd = session->GetCharacterController())
        AddNumberToPlayer(*crowd);
}

void MultiplierGate::ImportData(const std::string& data) {
    engine::ReadJsonText(data, _customParameters, "multiplier gate record");
    CheckValue();
    SetUpGate();
}

void MultiplierGate::CheckValue() {
    float& value = _customParameters.Value;
    // A type other than Multiply is held to the add range, just as StickmanChange treats it as an
    // add.
    const bool multiply = GetGateType() == GateType::Multiply;
    const float low = multiply ? 0.0f : -MAX_ADD_VALUE;
    const float high = multiply ? MAX_FACTOR : MAX_ADD_VALUE;
    if (std::isfinite(value) && value >= low && value <= high)
        return;
    // A NaN has no nearest bound, so it becomes the value that changes nothing: factor 1 or add 0.
    // Anything else goes to the closer bound, such as factor 12 to 10.
    const float clamped = std::isnan(value) ? (multiply ? 1.0f : 0.0f) : std::clamp(value, low, high);
    engine::Log::Error("Multiplier gate '" + _objectID + "': " + (multiply ? "factor " : "value ") +
                       std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high) +
                       "; using " + std::to_string(clamped));
    value = clamped;
}

void MultiplierGate::ExportData(std::optional<std::string>& id, std::optional<std::string>& data) {
    if (_isIgnoreSave) {
        id.reset();
        data.reset();
        return;
    }
    id = _objectID;
    SetSaveDataInfo();
    data = engine::WriteJsonText(_customParameters);
}

void MultiplierGate::SetSaveDataInfo() {
    StoreGatePose(GetTransform(), _customParameters);
}

void MultiplierGate::SetUpGate() {
    ApplyGatePose(GetTransform(), _customParameters);
    _gateVisual = Owner().GetComponentInChildren<GateVisualController>(true);
    if (GateVisualController* visual = _gateVisual.Get())
        visual->SetUpGateVisual(*this);
}

int MultiplierGate::StickmanChange(GateType type, float value, int count) {
    // The default rounding mode sends halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    if (type == GateType::Multiply) {
        // Factor 2 with 10 stickmen gives +10, factor 0 gives -10, and factor 1.5 with 5 gives
        // 2.5, rounded to 2.
        const float change = (value - 1.0f) * static_cast<float>(count);
        return ToInt(change);
    }
    return ToInt(value);
}

void MultiplierGate::AddNumberToPlayer(IPlayerCrowd& character) {
    if (character.GetIsBusyStatus())
        return; // the crowd has just used the other gate of the pair
    // Set before the count changes, so the other gate of the pair already finds the crowd busy.
    character.SetCharacterBusy();
    const int change = StickmanChange(GetGateType(), GetGateValue(), character.GetNumberOfStickman());
    character.UpdateStickmanNumber(change, true);
    // Without a visual the gate hides its own object, so it still disappears after use.
    if (GateVisualController* visual = _gateVisual.Get())
        visual->DoGateUsedEffect();
    else
        Owner().SetActive(false);
    if (PlaySceneController* session = PlaySceneController::Instance())
        session->GetSessionData().StepId = _objectID;
}

} // namespace game
