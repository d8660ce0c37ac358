#pragma once
// A row of springboards across the road, placed from the level's data: every stickman body that
// touches it hops in place (power 5, one second), which carries it over a hole, since a body in
// the air does not fall.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/level/IStageObject.h"
#include "game/track/JumpPadData.h"

namespace engine {
class BoxCollider;
}

namespace game {

class JumpPad : public engine::Component, public IStageObject {
public:
    /// Builds one pad under `parent` (its look); set by the template.
    using PadFactory = std::function<engine::GameObject*(engine::GameObject& parent)>;

    /// Height of the hop a pad gives.
    static constexpr float JUMP_POWER = 5.0f;
    /// The most pads a record may ask for (a row wider than the road is clamped).
    static constexpr int MAX_PADS = 8;

    // Set by the template.
    bool _isIgnoreSave = false;
    std::string _objectID;
    float _padSize = 2.5f;
    PadFactory _padPrefab;
    /// The row's trigger, on this object, sized to the pads in use.
    engine::Ref<engine::BoxCollider> _trigger;
    JumpPadData _customParameters;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;

    /// Copies the world position and rotation into the record.
    void SetDataSaveInfo();
    /// On the ground at the record's x and z, the row of NumberOfPads pads centred on the object
    /// (spare pads from an earlier set-up hidden, never destroyed).
    void SetUp();
    /// The jump sound, once per pad object and level.
    void PlayJumpSound();

    /// Local x of pad `i` of a row of `count` pads `size` wide.
    static float PadLocalX(int i, int count, float size);

    bool IsIgnoreSave() const { return _isIgnoreSave; }
    int GetNumberOfPad() const { return _numberOfPad; }
    const std::vector<engine::Ref<engine::GameObject>>& GetPads() const { return _padPrefabList; }
    const JumpPadData& GetSaveData() const { return _customParameters; }

private:
    int _numberOfPad = 0;
    std::vector<engine::Ref<engine::GameObject>> _padPrefabList;
    bool _isSoundPlayed = false;
};

} // namespace game
