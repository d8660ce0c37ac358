/*
 * Builds the level viewer's scene and wires it to its controller. The level maker and the camera
 * go into the world; the labels and buttons go under a safe-area rectangle on the screen's canvas,
 * and those the controller works with are stored in its fields. The keypad calls back into the
 * controller, one listener per key. RegisterScreen receives the builder together with the scene's
 * name.
 */
#include "game/content/LevelEditorScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/diagnostics/CanvasSafeAreaResizer.h"
#include "game/scenes/ScreenBuilder.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/screens/HomeScreenArt.h"
#include "game/screens/LevelEditorCameraMovement.h"
#include "game/screens/LevelEditorController.h"
#include "game/screens/ResultScreenArt.h"

namespace game {

namespace {
// The camera starts high behind the start of the road, looking down along it.
constexpr glm::vec3 CAMERA_START{0.0f, 34.0f, -22.0f};
// From the start point this is 34 down and 40 forward, a view tilted about 40 degrees below the
// horizon.
constexpr glm::vec3 CAMERA_LOOK_AT{0.0f, 0.0f, 18.0f};

void BuildLevelEditor(ScreenParts<LevelEditorController>& s) {
    engine::World& world = s.controller->GetRuntime().GetWorld();
    LevelEditorController* c = s.controller;
    c->_levelMaker = world.CreateGameObject("LevelMaker")->AddComponent<LevelMaker>();

    engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
    cameraObject->GetTransform().SetPosition(CAMERA_START);
    cameraObject->GetTransform().LookAt(CAMERA_LOOK_AT);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->depth = 0.0f;
    cameraObject->AddComponent<LevelEditorCameraMovement>();
    c->m_Camera = camera;

    // The panel along the bottom leaves the road in view.
    engine::GameObject* canvas = &s.canvas->Owner();
    // The top bar and the panel are parented to this rectangle, not to the canvas, so they follow
    // when the resizer changes it.
    engine::ui::RectTransform* safe = AddRect(canvas, "SafeArea", {0, 0});
    safe->StretchToParent(0.0f);
    canvas->AddComponent<CanvasSafeAreaResizer>()->safeAreaTransform = safe;
    engine::GameObject* top = &AddImage(&safe->Owner(), "TopBar", HomeScreenArt::PANEL, {1080, 210}, {0, 855})->Owner();
    AddLabel(top, "Title", "LEVEL EDITOR", 60, ResultScreenArt::TEXT_GOLD, {1000, 80}, {0, 45});
    c->_levelInfoText = AddLabel(top, "Info", "", 34, ResultScreenArt::TEXT, {1040, 60}, {0, -35});
    AddLabel(top, "Hint", "drag: pan   wheel: zoom   W/S: fly   R: reset", 30, HomeScreenArt::NODE_NEXT,
             {1040, 44}, {0, -80});

    // Centred at -680 and 560 high, the panel covers -960 to -400, and the top bar covers 750 to
    // 960. The band between them is left for the road.
    engine::GameObject* panel = &AddImage(&safe->Owner(), "Panel", HomeScreenArt::PANEL, {1080, 560}, {0, -680})->Owner();
    engine::ui::Image* field = AddImage(panel, "LevelField", ResultScreenArt::PANEL_EDGE, {300, 120}, {-340, 190});
    AddLabel(&field->Owner(), "Caption", "LEVEL", 30, HomeScreenArt::NODE_NEXT, {300, 40}, {0, 80});
    // A plain label, not a text input: it starts at "0", and digits are entered through the keypad
    // below.
    c->_levelInputField = AddLabel(&field->Owner(), "Text", "0", 72, ResultScreenArt::TEXT, {280, 110});
    c->_loadButton = AddButton(panel, "LoadButton", "LOAD", HomeScreenArt::UNIT_BUTTON, {300, 120}, {-340, 40});
    c->_playButton = AddButton(panel, "PlayButton", "PLAY", ResultScreenArt::GO_BUTTON, {300, 140}, {-340, -130});

    // The keypad: 1-9, then DEL, 0.
    engine::Ref<LevelEditorController> self(c);
    // Keys fill rows of three from the top left. Key 4 is column 1, row 1, so it sits at (280, 75)
    // and types 5.
    for (int key = 0; key < 11; ++key) {
        const int column = key % 3, row = key / 3;
        const glm::vec2 at{110.0f + 170.0f * static_cast<float>(column), 200.0f - 125.0f * static_cast<float>(row)};
        // Keys 9 and 10 both get digit 0 here, so isDelete has to be checked before the digit is
        // used.
        const int digit = key < 9 ? key + 1 : 0;
        const bool isDelete = key == 9;
        // DEL sits under 1, and 0 under 8.
        const glm::vec2 where = key == 10 ? glm::vec2{280.0f, 200.0f - 125.0f * 3} : at;
        engine::ui::Button* button = AddButton(panel, isDelete ? "KeyDelete" : "Key" + std::to_string(digit),
                                               isDelete ? "DEL" : std::to_string(digit),
                                               isDelete ? HomeScreenArt::PRICE_SHORT : HomeScreenArt::NODE_NEXT,
                                               {150, 105}, where);
        // Each listener copies its own digit and flag, so later turns of the loop don't affect it.
        // The controller is held through a Ref and looked up at each click, and the click does
        // nothing if Get returns null.
        button->onClick.AddListener([self, digit, isDelete] {
            if (LevelEditorController* editor = self.Get()) {
                if (isDelete)
                    editor->DeleteDigit();
                else
                    editor->TypeDigit(digit);
            }
        });
    }
}
} // namespace

void RegisterLevelEditorScene(engine::Runtime& runtime) {
    RegisterScreen<LevelEditorController>(runtime, LevelEditorController::LEVELEDITOR_SCENE_NAME, BuildLevelEditor);
}

} // namespace game
