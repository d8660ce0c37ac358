/*
 * Registers the function that builds the lose screen in code and hands its parts to the
 * controller. The builder creates the objects from back to front and stores each one the
 * controller needs in its fields. It sets only the starting look, with the ordinary defeat's
 * caption showing and the boss variants switched off.
 */
#include "game/screens/LoseScene.h"

#include "game/scenes/ScreenBuilder.h"
#include "game/scenes/ScreenWidgets.h"
#include "game/screens/LoseSceneChangePlayer.h"
#include "game/screens/LoseSceneController.h"
#include "game/screens/ResultScreenArt.h"
#include "game/screens/ResultScreenWidgets.h"

namespace game {

// Portrait layout in canvas units (1080 x 1920, origin at the centre, y up): the title, the
// stage's character, the consolation reward, the try-again button.
void RegisterLoseScene(engine::Runtime& runtime) {
    RegisterScreen<LoseSceneController>(
        runtime, LoseSceneController::LOSESCENE_SCENE_NAME, [](ScreenParts<LoseSceneController>& screen) {
            LoseSceneController* c = screen.controller;
            engine::GameObject* canvas = &screen.canvas->Owner();
            AddBackdrop(canvas);
            // The ribbon gets no text of its own; its wording comes from the two captions added
            // below. With the origin at the centre, the canvas top is at y = 960, so the title
            // sits 320 units under it.
            engine::GameObject* title = AddRibbonTitle(canvas, "Title", "", ResultScreenArt::LOSE_RIBBON, {0, 640});
            c->_title = title;
            c->_normalLoseTitle = AddRibbonCaption(title, "NormalLoseTitle", "LEVEL FAILED");
            c->_bossLoseTitle = AddRibbonCaption(title, "BossLoseTitle", "THE BOSS WON");
            // Both captions share the ribbon, so only one may be active at a time.
            c->_bossLoseTitle->SetActive(false);

            engine::ui::Image* character =
                AddImage(canvas, "Character", ResultScreenArt::SILHOUETTE_LOSE, {400, 600}, {0, 170});
            // The picture is decoration and must not take touches.
            character->raycastTarget = false;
            character->preserveAspect = true;
            // The image is listed with the component that works on the stage's character;
            // SILHOUETTE_LOSE is only its first look.
            character->Owner().AddComponent<LoseSceneChangePlayer>()->images.emplace_back(character);

            engine::GameObject* rewardUI = &AddRect(canvas, "RewardUI", {640, 300}, {0, -300})->Owner();
            c->_rewardUI = rewardUI;
            // Positions count from the parent: 130 within a panel placed at -300 puts this label
            // at -170 on the canvas.
            c->_bossLoseReward = &AddLabel(rewardUI, "BossLoseReward", "CONSOLATION", 60, ResultScreenArt::TEXT_GOLD,
                                           {640, 90}, {0, 130})->Owner();
            c->_bossLoseReward->SetActive(false);
            // AddRewardPanel takes this pointer by name and the controller keeps what it holds
            // afterwards, so the assignment must follow the call.
            engine::ui::Text* reward = nullptr;
            AddRewardPanel(rewardUI, {0, 0}, {520, 160}, reward);
            c->_rewardText = reward;

            engine::GameObject* buttons = &AddRect(canvas, "ButtonUI", {600, 200}, {0, -600})->Owner();
            c->_buttonUI = buttons;
            c->_tryAgainButton =
                AddButton(buttons, "TryAgainButton", "TRY AGAIN", ResultScreenArt::CLAIM_BUTTON, {560, 170});

            // Title, reward and button start at scale 0 and stay unseen until they are scaled up.
            // The backdrop and the character are not in the list, so they show at full size from
            // the start. A new part that should pop in with the others has to be added here.
            for (engine::GameObject* part : {title, rewardUI, buttons})
                part->GetTransform().SetLocalScale(glm::vec3(0.0f));
        });
}

} // namespace game
