#pragma once
// A stretch of road, placed from the level's data, on which the crowd turns into archers: as
// soon as the crowd's body enters it the crowd fires volleys straight ahead while it runs. Up to
// two wooden boxes stand at the far end; leaving the stretch turns the crowd back into fighters.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/level/IStageObject.h"
#include "game/track/RangePadData.h"

namespace engine {
class BoxCollider;
}

namespace game {

class IPlayerCrowd;
class WoodenBox;

class RangerPad : public engine::Component, public IStageObject {
public:
    /// Width and height of the stretch's volume.
    static constexpr float VOLUME_SIZE = 15.0f;
    /// Longest stretch and most hit points a record may ask for.
    static constexpr float MAX_DISTANCE = 200.0f;
    static constexpr int MAX_HP = 999;
    /// Where the two boxes stand across the road.
    static constexpr float BOX_X = 3.0f;
    /// How far past the end part the template's finish detector stands: just outside the
    /// stretch, so it turns the crowd back where leaving the stretch would have.
    static constexpr float FINISH_DETECTOR_Z = 1.5f;

    // Set by the template.
    std::string _objectID;
    engine::Ref<engine::GameObject> _rangerEndPart;
    engine::Ref<engine::GameObject> _leftWoodenBox;
    engine::Ref<engine::GameObject> _rightWoodenBox;
    RangePadData _customParamters;

    /// Takes the stretch's trigger (layer Range_PAD_LAYER) on its object, then as ImportData.
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;

    void SetSaveData();
    /// Places the pad, sizes the stretch, puts the end part and the boxes at its end.
    void SetUp();
    /// HP 0 or less hides the box.
    void SetUpBox(engine::GameObject* box, int HP);
    /// A box broke: the crowd gets its running speed back.
    void StopSlowdownStickman();

    bool IsActivated() const { return _isActivated; }
    float GetBoxesDistance() const { return _boxesDistance; }
    const RangePadData& GetSaveData() const { return _customParamters; }

private:
    IPlayerCrowd* Crowd();

    float _boxesDistance = 0.0f;
    int _leftBoxHP = 0;
    int _rightBoxHP = 0;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<IPlayerCrowd> _characterController;
    bool _isActivated = false;
};

} // namespace game
