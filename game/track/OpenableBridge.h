#pragma once
// A drawbridge over a gap in the road, placed from the level's data: its two leaves stand
// raised (no deck to stand on: stickmen fall through into the gap's fall volume) until a
// stickman steps on its button, which lowers them for good.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/level/IStageObject.h"
#include "game/track/BridgeData.h"
#include "game/track/IOpenableWithButton.h"

namespace engine {
class BoxCollider;
}

namespace game {

class OpenableBridge : public engine::Component, public IOpenableWithButton, public IStageObject {
public:
    /// Seconds the leaves take to turn.
    static constexpr float DOOR_SECONDS = 0.8f;
    /// The longest bridge a record may ask for.
    static constexpr float MAX_LENGTH = 60.0f;

    // Set by the template.
    std::string _objectID;
    /// The leaves turn about their hinge, the front one at the near end, the back one at the far
    /// end; each deck half is a child of its leaf's hinge.
    engine::Ref<engine::GameObject> _frontBridgeDoor;
    engine::Ref<engine::GameObject> _backBridgeDoor;
    engine::Ref<engine::GameObject> _frontBridgeModel;
    engine::Ref<engine::GameObject> _backBridgeModel;
    engine::Ref<engine::GameObject> _button;
    /// The gap's fall volume, as long as the bridge.
    engine::Ref<engine::BoxCollider> _fallVolume;
    bool _isActivated = false;
    OpenableBridgeData _customParameters;

    void Start() override;
    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;

    /// Copies the world placement and the button's local position into the record.
    void SetSaveData();
    /// Places the bridge and its button, sizes both halves to the length, then lowers the leaves
    /// if the template starts lowered, else raises them.
    void SetUp();
    /// Lowers the leaves (deck colliders on) and reports the bridge as the session's step.
    void Activate() override;
    /// Raises the leaves; the deck colliders go off at once.
    void Deactivate() override;

    /// Whether the decks carry stickmen now.
    bool IsDeckOn() const;
    float GetBridgeLength() const { return _bridgeLength; }
    const OpenableBridgeData& GetSaveData() const { return _customParameters; }

private:
    void SetDeckColliders(bool on);

    float _bridgeLength = 10.0f;
    bool _currentIsActivated = false;
};

} // namespace game
