#pragma once
// Base of every screen's root component: registers the screen with the stack when created,
// receives its opener's data, shows and hides it.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/scenes/SceneAnimation.h"
#include "game/scenes/SceneData.h"

namespace game {

/// One per screen scene, on its root object. Hooks run in this order: registration (Awake,
/// through Manager::OnSceneLoaded), OnActive with the opener's data, Show (added screens),
/// OnShown when the show animation (or the main screen's fade-in) has finished; later
/// OnReFocus each time the screen becomes the top again, OnKeyBack on a back key press while
/// it is the top, and OnHidden when it is hidden. A subclass overriding Awake calls
/// Controller::Awake first.
class Controller : public engine::Component {
public:
    /// The object layer of UI objects.
    static constexpr int UI_LAYER = 5;
    /// Canvas units the created shield reaches beyond each side of its canvas.
    static constexpr float SHIELD_OVERHANG = 2.0f;

    /// Optional show / hide animation of the screen.
    engine::Ref<SceneAnimation> sceneAnimation;
    /// The screen's canvases; filled with every canvas under the controller when left empty.
    std::vector<engine::Ref<engine::ui::Canvas>> canvases;
    /// The screen's own camera, if it has one.
    engine::Ref<engine::Camera> m_Camera;
    /// Set at registration; shared with Manager's map.
    std::shared_ptr<SceneData> sceneData;
    /// Optional authored shield; without one an image is created behind added screens.
    engine::Ref<SceneAnimation> m_Shield;

    /// Created: registers with the screen stack.
    void Awake() override;

    /// The scene's registered name.
    virtual std::string SceneName() const = 0;
    /// Receives what the opener passed (empty for none).
    virtual void OnActive(const std::any& data);
    /// Plays the show animation (or finishes at once), then reports to Manager::OnShown.
    virtual void Show();
    virtual void OnHidden() {}
    virtual void OnShown() {}
    /// Default: close this screen.
    virtual void OnKeyBack();
    virtual void OnReFocus() {}

    /// Dims what is below an added screen: plays the authored shield or creates one.
    void CreateShield();
    /// Collects the canvases if needed; gives those with order 0 `sortingOrder` and every
    /// canvas without a camera the manager's UI camera.
    void SetupCanvas(int sortingOrder);
    /// Plays the hide animations (or finishes at once), then reports to Manager::OnHidden.
    void Hide();

    /// The first canvas, or null.
    engine::ui::Canvas* GetCanvas() const;
    /// Replaces the first canvas (or adds it to an empty list).
    void SetCanvas(engine::ui::Canvas* canvas);
    /// The image CreateShield made, if it made one.
    engine::ui::Image* CreatedShield() const { return _createdShield.Get(); }

private:
    engine::Ref<engine::ui::Image> _createdShield;
};

} // namespace game
