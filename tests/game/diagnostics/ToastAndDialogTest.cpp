// The toast template of the game's content: each message spawns its own toast, which goes after
// its seconds of real time (also while a popup holds the game's time) or at once on OK; the
// error dialog stays across scene changes until closed.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/diagnostics/ErrorDialog.h"
#include "game/diagnostics/ToastMessage.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The game's systems and content are installed because the toast template is part of that content;
// without it `ShowMessage` returns null, as the test without a template shows.
class Toasts : public ::testing::Test {
protected:
    void SetUp() override {
        game::InstallGameSystems(rt);
        game::RegisterGameContent(rt);
    }
    engine::Runtime rt{game::GameRuntimeOptions()};
};

TEST_F(Toasts, EachMessageHasItsOwnToastThatGoesAfterItsRealSecondsOrOnOk) {
    // At scale 0 scaled time stands still, so a toast that expires here must be counting real
    // time.
    rt.GetTime().SetTimeScale(0.0f); // a popup holds the game
    game::ToastMessage* first = game::ToastMessage::ShowMessage("first", 1.0f);
    game::ToastMessage* second = game::ToastMessage::ShowMessage("second", 5.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->text->text, "first");
    // Both toasts are destroyed during the test, so they are followed through `Ref`s and not
    // through the raw pointers.
    engine::Ref<game::ToastMessage> a(first), b(second);
    // 1.2 seconds is past the first toast's 1.0 and well short of the second's 5.0, so only OK can
    // explain the second one going.
    rt.RunSeconds(1.2, FRAME);
    EXPECT_FALSE(a.IsAlive()) << "gone after its second of real time";
    ASSERT_TRUE(b.IsAlive());
    b->OnOkButtonClick();
    rt.Frame(FRAME);
    EXPECT_FALSE(b.IsAlive());
}

TEST(ToastWithoutTemplate, IsOneErrorAndNothingShown) {
    engine::Runtime rt;
    // The capture has to exist before the call, or the error would be logged unseen.
    engine::LogCapture log;
    EXPECT_EQ(game::ToastMessage::ShowMessage("lost", 5.0f), nullptr);
    EXPECT_TRUE(log.Contains("no message template found"));
}

TEST(ErrorDialogLife, StaysAcrossSceneChangesUntilClosedAndItsTextGrows) {
    engine::Runtime rt;
    // Both scenes are empty, so only the change of scene itself could take the dialog away.
    rt.Scenes().RegisterScene("A", [](engine::Runtime&, engine::Scene&) {});
    rt.Scenes().RegisterScene("B", [](engine::Runtime&, engine::Scene&) {});
    ASSERT_TRUE(rt.Scenes().LoadScene("A"));
    rt.Frame(FRAME);
    engine::World& world = rt.GetWorld();
    engine::GameObject* object = world.CreateGameObject("ErrorDialog");
    auto* label = world.CreateGameObject("Text")->AddComponent<engine::ui::Text>();
    label->Owner().GetTransform().SetParent(&object->GetTransform(), false);
    auto* dialog = object->AddComponent<game::ErrorDialog>();
    dialog->errorText = label;
    // Lets the dialog start, with its label assigned, before text is set and the scene changes.
    rt.Frame(FRAME);
    dialog->SetText("Save failed.");
    dialog->AddText(" Disk full.");
    EXPECT_EQ(label->text, "Save failed. Disk full.");
    engine::Ref<game::ErrorDialog> kept(dialog);
    ASSERT_TRUE(rt.Scenes().LoadScene("B"));
    // The frames carry the load of "B" through, including the removal of what belonged to "A".
    rt.RunFrames(3, FRAME);
    ASSERT_TRUE(kept.IsAlive());
    kept->Close();
    rt.Frame(FRAME);
    EXPECT_FALSE(kept.IsAlive());
}

} // namespace
