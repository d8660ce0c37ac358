#pragma once
// A gate that shrinks the crowd to half its size over a second when the crowd's main body
// passes through it, once; the crowd grows back the next time it starts running. Placed from
// the level's data like the other gates.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/level/IStageObject.h"
#include "game/track/MusicGateSaveData.h"

namespace game {

class GateVisualController;

class ScaleGate : public engine::Component, public IStageObject {
public:
    static constexpr float SCALE = 0.5f;
    static constexpr float SECONDS = 1.0f;

    // Set by the template.
    std::string _objectID;
    /// What to shrink; when none is set, the play scene's crowd root.
    engine::Ref<engine::GameObject> stickManGroup;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void ImportData(const std::string& data) override;
    void ExportData(std::optional<std::string>& id, std::optional<std::string>& data) override;

    void SetSaveDataInfo();
    void SetUpGate();
    /// Tweens the group's uniform scale to SCALE over SECONDS.
    void ShrinkGroup();

    bool IsUsed() const { return _used; }
    const MusicGateSaveData& GetSaveData() const { return _customParameters; }

private:
    engine::Ref<GateVisualController> _gateVisual;
    MusicGateSaveData _customParameters;
    bool _used = false;
};

} // namespace game
