// The level viewer builds every authored level without an error, plays a level exactly as typed
// (not mapped into the loop), ignores an empty field, and its free camera pans and zooms.
#include <filesystem>

#include "engine/core/Transform.h"
#include "game/core/GameConstants.h"
#include "engine/log/Log.h"
#include "game/level/LevelMaker.h"
#include "game/screens/LevelEditorCameraMovement.h"
#include "game/screens/LevelEditorController.h"
#include "game/screens/ResultScreenTestKit.h"

namespace {

using game::LevelEditorController;

class LevelEditor : public resulttest::ResultScreens {
protected:
    // Loads the viewer scene with the level as its scene data and runs frames until three things
    // hold: a viewer other than the previous one is found, the main scene's name has changed, and
    // the scene system is idle. Returning earlier could hand a test the old viewer or a
    // half-finished load. Null means that no viewer was found at all.
    LevelEditorController* Open(int level) {
        // A handle: the new viewer may be made at the address the last one left.
        const engine::Ref<const LevelEditorController> previous(Find<LevelEditorController>());
        EXPECT_TRUE(game::Manager::Load(LevelEditorController::LEVELEDITOR_SCENE_NAME, level));
        LevelEditorController* editor = nullptr;
        RunUntil([&] {
            editor = Find<LevelEditorController>();
            return editor != nullptr && editor != previous.Get() && game::Manager::MainSceneName() == "LevelEditor" &&
                   !rt.Scenes().Busy();
        });
        return editor;
    }
};

// The highest level with its own stage data in the assets folder.
int LastAuthoredLevel() {
    // Stays at -1 when no file is found. A gap doesn't stop the search: files for 0, 1 and 3 give
    // 3.
    int last = -1;
    for (int level = 0; level <= game::GameConstants::MAX_LEVEL; ++level)
        if (std::filesystem::exists(std::filesystem::path(CROWDRUN_ASSETS_DIR) / "LevelData2" /
                                    ("StageData_Lv_" + std::to_string(level) + ".json")))
            last = level;
    return last;
}

TEST_F(LevelEditor, BuildsEveryAuthoredLevelWithoutAnError) {
    const int last = LastAuthoredLevel();
    // Without this floor an empty assets folder would give -1, the loop would run zero times and
    // the test would pass having built nothing.
    ASSERT_GE(last, 12);
    for (int level = 0; level <= last; ++level) {
        // Made before Open and anew on each pass, so that the count below covers the loading of
        // this one level.
        engine::LogCapture log;
        LevelEditorController* editor = Open(level);
        ASSERT_NE(editor, nullptr) << "level " << level;
        game::LevelMaker* maker = editor->_levelMaker.Get();
        ASSERT_NE(maker, nullptr);
        // A level without data of its own is built from stage 0, so a matching ID shows that no
        // fallback happened. For level 0 itself the two cases look the same.
        EXPECT_EQ(maker->GetBuiltStageID(), level) << "level " << level << " has its own stage data";
        EXPECT_GT(maker->GetLevelLength(), 0.0f) << "level " << level;
        EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Exception), 0u)
            << "level " << level;
        EXPECT_EQ(editor->FieldText(), std::to_string(level));
    }
}

TEST_F(LevelEditor, PlayingLevel55BuildsItsOwnStageDataNotTheLoopsLevel15) {
    LevelEditorController* editor = Open(3);
    ASSERT_NE(editor, nullptr);
    for (int digit : {5, 5}) {
        // Clears the opening "3" on the first pass only. The field then goes from "3" to empty to
        // "5", and the second pass finds "5" and appends to it, giving "55".
        if (editor->FieldText() == "3")
            editor->DeleteDigit();
        editor->TypeDigit(digit);
    }
    ASSERT_EQ(editor->FieldText(), "55");
    // Taken before the tap, because NextGameplay tells the new scene from the old one by comparing
    // with it.
    const GameplayHandle before(game::PlaySceneController::Instance());
    Tap(editor->_playButton.Get());
    game::PlaySceneController* session = NextGameplay(before);
    ASSERT_NE(session, nullptr);
    // The session keeps the number as typed, separately from the stage that was built: 55 here
    // against 0 below.
    EXPECT_EQ(session->GetSessionData().StageID, 55);
    // No level 55 is authored, so its stage data falls back to level 0, never to level 15.
    EXPECT_EQ(session->GetLevelMakerController()->GetBuiltStageID(), 0);
}

TEST_F(LevelEditor, AnEmptyFieldIgnoresBothButtons) {
    LevelEditorController* editor = Open(7);
    ASSERT_NE(editor, nullptr);
    // The field opened as "7", so a single deletion empties it.
    editor->DeleteDigit();
    ASSERT_EQ(editor->FieldText(), "");
    Tap(editor->_loadButton.Get());
    Tap(editor->_playButton.Get());
    // One second of frames, so that a scene change wrongly started by either tap would have time
    // to show in the checks below.
    rt.RunFrames(60, FRAME);
    EXPECT_EQ(game::Manager::MainSceneName(), "LevelEditor");
    EXPECT_EQ(Find<LevelEditorController>(), editor);
    // One stray character rejects the whole text, so "12a" is not read as 12. A sign is refused as
    // well, while leading zeros are accepted.
    EXPECT_EQ(LevelEditorController::ParseLevel("12a"), std::nullopt);
    EXPECT_EQ(LevelEditorController::ParseLevel("-1"), std::nullopt);
    EXPECT_EQ(LevelEditorController::ParseLevel("0012"), 12);
}

TEST_F(LevelEditor, TheFreeCameraPansWithADragZoomsWithTheWheelAndResets) {
    LevelEditorController* editor = Open(4);
    ASSERT_NE(editor, nullptr);
    auto cameras = rt.GetWorld().FindObjectsOfType<game::LevelEditorCameraMovement>();
    ASSERT_EQ(cameras.size(), 1u);
    engine::Transform& camera = cameras.front()->GetTransform();
    const glm::vec3 start = camera.Position();
    auto* touch = rt.GetSystem<engine::TouchInput>();
    // A drag over the road (the middle of the screen, clear of the panels) upwards.
    touch->ScriptPointerDown(900, {270, 560});
    rt.Frame(FRAME);
    // Moves 100 units in y and none in x. Down, move and up each get a frame of their own, so that
    // the camera sees a drag and not a single merged change.
    touch->ScriptPointerMove(900, {270, 660});
    rt.Frame(FRAME);
    touch->ScriptPointerUp(900);
    rt.Frame(FRAME);
    EXPECT_LT(camera.Position().z, start.z) << "the ground follows the finger: the view moves back";
    const glm::vec3 panned = camera.Position();
    touch->ScriptScroll(3.0f);
    rt.Frame(FRAME);
    EXPECT_LT(camera.Position().y, panned.y) << "the wheel away from the user zooms in";
    // 200 frames of 5 units make 1000, against the 3 that already lowered the view, to push the
    // camera onto its height limit. The limit is checked with a small allowance for float
    // rounding.
    for (int i = 0; i < 200; ++i) {
        touch->ScriptScroll(5.0f);
        rt.Frame(FRAME);
    }
    EXPECT_GE(camera.Position().y, game::LevelEditorCameraMovement::MIN_HEIGHT - 1e-3f);
    touch->ScriptKeyDown(engine::InputKey::W);
    rt.RunFrames(30, FRAME);
    touch->ScriptKeyUp(engine::InputKey::W);
    // The drag has changed z and the wheel has lowered y, so matching both start values takes a
    // real reset. R gets a single frame, so the view must be back at once and not ease there.
    touch->ScriptKeyDown(engine::InputKey::R);
    rt.Frame(FRAME);
    touch->ScriptKeyUp(engine::InputKey::R);
    EXPECT_NEAR(camera.Position().z, start.z, 1e-3f);
    EXPECT_NEAR(camera.Position().y, start.y, 1e-3f);
}

} // namespace
