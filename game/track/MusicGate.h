#pragma once
// A gate across the road that belongs to one character: its music loops silently from the
// level's start and is turned up once the crowd's main body passes through it. The identifier
// names the character as its second underscore-separated field ("MusicGate_Bopper").

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/IStageObject.h"
#include "game/track/MusicGateSaveData.h"

namespace game {

class GateVisualController;
class IPlayerCrowd;

class MusicGate : public engine::Component, public IStageObject {
public:
    // Set by the template.
    std::string _objectID;

    /// First activation: snaps the gate to the road (y = 0) and sets it up from its record.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;

    void SetSaveDataInfo();
    /// Places the gate, sizes its frame and starts its character's music, silent.
    void SetUpGate();
    /// Ignored while the crowd is busy from another gate; otherwise makes it busy, hides the
    /// frame (its music stays), turns the music up when music is on and reports the step.
    virtual void OnEnterTheGate(IPlayerCrowd& character);

    /// The second underscore-separated field of `objectID` ("" when there is none).
    static std::string CharacterName(const std::string& objectID);

    float GetGateSize() const { return _customParameters.GateSize; }
    const std::string& GetCharacter() const { return _character; }
    bool IsTurnedUp() const { return _turnedUp; }
    const MusicGateSaveData& GetSaveData() const { return _customParameters; }

protected:
    engine::Ref<GateVisualController> _gateVisual;
    MusicGateSaveData _customParameters;
    std::string _character;
    bool _turnedUp = false;
    bool _musicStarted = false;
};

} // namespace game
