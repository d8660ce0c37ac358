/*
 * Builds the classic win screen and gives the controller references to the parts it will animate.
 * The next character is two pictures laid over each other, with rays behind and two unlock texts
 * that take turns in one place. Fills, texts and visibility set here are only starting values,
 * since the controller sets them again from the player's progress.
 */
#include "game/screens/WinClassicScene.h"

#include "game/scenes/ScreenBuilder.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/screens/ResultScreenArt.h"
#include "game/screens/ResultScreenWidgets.h"
#include "game/screens/WinClassicSceneController.h"

namespace game {

// Portrait layout in canvas units (1080 x 1920, origin at the centre, y up): coins at the top
// right, the title, the next character with its unlock text, the reward, the next button.
void RegisterWinClassicScene(engine::Runtime& runtime) {
    RegisterScreen<WinClassicSceneController>(
        runtime, WinClassicSceneController::WINCLASSICSCENE_SCENE_NAME,
        [](ScreenParts<WinClassicSceneController>& screen) {
            WinClassicSceneController* c = screen.controller;
            engine::GameObject* canvas = &screen.canvas->Owner();
            AddBackdrop(canvas);
            c->_coinCounter = AddCoinCounter(canvas, {350, 860});
            c->_title = AddRibbonTitle(canvas, "Title", "LEVEL COMPLETE!", ResultScreenArt::WIN_RIBBON, {0, 640});

            engine::GameObject* character = &AddRect(canvas, "NextCharacter", {600, 600}, {0, 200})->Owner();
            // The controller punches the scale of this group, so the rays, both pictures and the
            // texts move as one.
            c->_animation = character;
            // At 760 units the rays reach beyond the 300 x 450 pictures and frame them; they are
            // added first to lie behind.
            engine::ui::Image* holo = AddImage(character, "Holo", engine::Color{1.0f, 0.86f, 0.35f, 0.55f}, {760, 760});
            holo->sprite = ResultScreenArt::Rays();
            holo->raycastTarget = false;
            c->_holo = &holo->Owner();
            engine::ui::Image* back = AddImage(character, "BackgroundNextBoss", ResultScreenArt::SILHOUETTE_BACK,
                                               {300, 450});
            back->raycastTarget = false;
            c->_backgroundNextBoss = back;
            // Same size and place as the picture behind it. As its vertical fill grows from zero
            // it covers the back picture, which reads as the character being filled in.
            engine::ui::Image* front = AddImage(character, "NextBoss", ResultScreenArt::SILHOUETTE_FRONT, {300, 450});
            front->raycastTarget = false;
            front->type = engine::ui::ImageType::Filled;
            front->fillMethod = engine::ui::FillMethod::Vertical;
            front->fillOrigin = 0;
            front->fillAmount = 0.0f;
            c->_nextBoss = front;
            c->_textUnlock = AddLabel(character, "TextUnlock", "", 96, ResultScreenArt::TEXT, {600, 120}, {0, -300});
            // Shares its position with TextUnlock, so only one of the two may be active; this one
            // starts switched off.
            c->_textUnlock2 =
                AddLabel(character, "TextUnlock2", "", 76, ResultScreenArt::TEXT_GOLD, {900, 120}, {0, -300});
            c->_textUnlock2->Owner().SetActive(false);
            holo->Owner().SetActive(false);

            // AddRewardPanel returns the panel and passes the amount's text back through this
            // variable; the controller needs both.
            engine::ui::Text* reward = nullptr;
            c->_rewardUI = AddRewardPanel(canvas, {0, -330}, {640, 170}, reward);
            c->_rewardText = reward;

            // The next button sits under this node, so the zero scale below hides it too.
            engine::GameObject* buttons = &AddRect(canvas, "ButtonsUI", {600, 200}, {0, -610})->Owner();
            c->_buttonsUI = buttons;
            c->_nextLevelButton = AddButton(buttons, "NextLevelButton", "NEXT", ResultScreenArt::GO_BUTTON, {520, 170});

            // Nothing shows before the set-up scales it in.
            for (engine::GameObject* part : {c->_title.Get(), c->_rewardUI.Get(), buttons})
                part->GetTransform().SetLocalScale(glm::vec3(0.0f));

            c->_confetiEffect = AddConfetti(canvas, {0, 560});
            c->_coinCollectedEffect = AddCoinFlightEffect(canvas);
        });
}

} // namespace game
