#pragma once
// A gate across the road that adds stickmen to the crowd or multiplies it, once, when the
// crowd's main body runs through it; placed from the level's data.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/IStageObject.h"
#include "game/track/MultiplierGateSaveData.h"

namespace engine {
class Collider;
}

namespace game {

class GateVisualController;
class IPlayerCrowd;

class MultiplierGate : public engine::Component, public IStageObject {
public:
    /// The largest number an add gate may add or take away; levels use tens.
    static constexpr float MAX_ADD_VALUE = 1000.0f;
    /// The largest factor of a multiply gate; levels use 2 and 3.
    static constexpr float MAX_FACTOR = 10.0f;

    // Set by the template.
    bool _isIgnoreSave = false;
    std::string _objectID;

    /// First activation: snaps the gate to the road (y = 0) and applies its record.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Reads the record; a value outside what a gate may hold (not finite, an add past
    /// ±MAX_ADD_VALUE, a factor outside 0..MAX_FACTOR) is clamped into it with one error.
    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;

    /// Moves the gate down to y = 0 and copies its world placement into the record.
    void SetSaveDataInfo();
    /// Places the gate from the record and sets its frame and label up.
    void SetUpGate();
    /// Changes the crowd's count once: ignored while the crowd is busy from a gate it has just
    /// used (the other gate of a pair), otherwise makes it busy, adds or multiplies, hides this
    /// gate and reports it as the session's last step.
    void AddNumberToPlayer(IPlayerCrowd& character);

    /// The change in count this gate gives a crowd of `count`: the value, or (factor - 1) x
    /// count in single precision, rounded to the nearest whole number with halves to even, and
    /// held within the range of an int.
    static int StickmanChange(GateType type, float value, int count);

    bool IsIgnoreSave() const { return _isIgnoreSave; }
    float GetGateSize() const { return _customParameters.GateSize; }
    float GetGateValue() const { return _customParameters.Value; }
    GateType GetGateType() const { return _customParameters.GateMultiplierType; }
    const MultiplierGateSaveData& GetSaveData() const { return _customParameters; }

private:
    void CheckValue();

    engine::Ref<GateVisualController> _gateVisual;
    MultiplierGateSaveData _customParameters;
};

} // namespace game
