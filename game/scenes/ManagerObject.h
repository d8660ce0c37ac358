#pragma once
// The screen stack's persistent object: input-blocking shield, full-screen fade, UI and
// background cameras, and the back key.

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/scenes/ManagerState.h"
#include "game/scenes/SceneTransitionShield.h"

namespace game {

/// Spawned by Manager at first use from the template "ScenesManager/ManagerObject" and kept
/// across scene changes. While the input-blocking image is shown nothing under it can be
/// touched and the back key is ignored.
class ManagerObject : public engine::Component {
public:
    enum class State {
        SHIELD_OFF = 0,
        SHIELD_ON = 1,
        SHIELD_FADE_IN = 2,
        SHIELD_FADE_OUT = 3,
        SCENE_LOADING = 4,
    };

    /// Whether the input-blocking image is shown.
    bool m_ShieldActive = false;
    State m_State = State::SHIELD_OFF;
    /// Full-screen, transparent, takes every pointer.
    engine::Ref<engine::ui::Image> m_Shield;
    engine::Ref<SceneTransitionShield> sceneTransitionShield;
    /// Draws the background when the main screen brings no camera of its own.
    engine::Ref<engine::Camera> m_BgCamera;
    /// Handed to screen canvases for world / canvas conversions; it never draws.
    engine::Ref<engine::Camera> m_UiCamera;
    /// Spawn "ScenesManager/PersistentEventSystem" when created.
    bool createPersistentEventSystem = true;

    /// Canvas order added per screen stacked over the one below.
    int LayerSortOrderAddedEachCanvas() const { return _layerSortOrderAddedEachCanvas; }
    void SetLayerSortOrderAddedEachCanvas(int step) { _layerSortOrderAddedEachCanvas = step; }

    /// Blocks input; only from SHIELD_OFF (a fade keeps its own state).
    void ShieldOn();
    /// Unblocks input; only from SHIELD_ON.
    void ShieldOff();
    void ToggleBackgroundCamera(bool show);
    /// Shows or hides the input-blocking image without touching the state (fades).
    void SetBlockerShown(bool shown);

    ManagerState& Stack() { return _state; }

    /// Created: survive scene changes, spawn the persistent event system.
    void Awake() override;
    /// Every frame: a back key press goes to the top screen unless input is blocked.
    void Update() override;
    void OnDestroy() override;

private:
    int _layerSortOrderAddedEachCanvas = 10;
    bool _eventSystemSpawned = false;
    ManagerState _state;
};

} // namespace game
