/*
 * Turns pairs of an object identifier and a JSON text into live game objects, and live objects
 * back into such pairs. The fixture registers templates under "LevelObjects/" plus the identifier;
 * spawning finds the template by that name and hands the text to the Marker component on the copy.
 * Marker keeps the record it received along with counters and flags, so the tests read the outcome
 * straight off it. Export runs the other way, over the objects found in the world.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/core/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/level/StageObjects.h"

using namespace game;
using level_test::Marker;

namespace {

class StageObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both templates share one factory and differ only in the identifier. It is captured by
        // value because the factory runs long after the loop variable is gone; the literal it
        // points to lives as long as the program.
        for (const char* id : {"Marker", "Marker_Big"})
            rt.GetResources().RegisterTemplate(std::string("LevelObjects/") + id, [id](engine::Runtime& r) {
                engine::GameObject* go = r.GetWorld().CreateGameObject(id);
                go->AddComponent<Marker>()->objectID = id;
                return go;
            });
        // A template that is not a track object at all.
        rt.GetResources().RegisterTemplate(
            "LevelObjects/Rock", [](engine::Runtime& r) { return r.GetWorld().CreateGameObject("Rock"); });
    }
    engine::Runtime rt;
};

TEST_F(StageObjectsTest, UnknownIdentifierIsSkippedSilentlyAndTheOthersAreCreatedInOrder) {
    // The middle identifier has no template, so three entries give two objects. The two markers
    // spell their placement "Postion", as the record's own member does.
    const std::vector<StageObjectData> entries = {
        {"Marker", R"({"Postion":{"x":1.0,"y":0.0,"z":10.0},"Label":"first"})"},
        {"Gate_NotYetMade", R"({"Position":{"x":0.0,"y":0.0,"z":20.0}})"},
        {"Marker_Big", R"({"Postion":{"x":-2.0,"y":0.0,"z":30.0},"Label":"second"})"},
    };
    engine::LogCapture log;
    std::vector<engine::GameObject*> spawned = SpawnStageObjects(rt.GetResources(), entries);
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0]->GetComponent<Marker>()->record.Label, "first");
    EXPECT_EQ(spawned[1]->GetComponent<Marker>()->record.Label, "second");
    // The placement ends up on the transform as well as in the record.
    EXPECT_EQ(spawned[1]->GetTransform().Position(), glm::vec3(-2, 0, 30));
    // Track objects sit at the scene's root.
    EXPECT_EQ(spawned[0]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(rt.GetWorld().FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(StageObjectsTest, RecordArrivesOnceBeforeTheFirstFrameAndMissingMembersKeepDefaults) {
    engine::GameObject* copy = SpawnStageObject(rt.GetResources(), {"Marker", R"({"Label":"only label"})"});
    ASSERT_NE(copy, nullptr);
    Marker* marker = copy->GetComponent<Marker>();
    // No frame has run yet, so the import must have happened inside the spawn call itself, and
    // before the component started.
    EXPECT_EQ(marker->importCount, 1);
    EXPECT_FALSE(marker->startedBeforeImport);
    EXPECT_EQ(marker->record.Label, "only label");
    EXPECT_EQ(marker->record.Size, 2.0f);
    EXPECT_EQ(marker->record.Postion, glm::vec3(0.0f));
    // The component starts within the first frame, which is why started is checked only after it.
    rt.RunFrames(1);
    EXPECT_TRUE(marker->started);
}

TEST_F(StageObjectsTest, PlacementUnderTheOtherSpellingIsLostOnImport) {
    // This record spells its placement "Postion"; a text written with "Position" keeps the default.
    engine::GameObject* copy = SpawnStageObject(
        rt.GetResources(), {"Marker", R"({"Position":{"x":4.0,"y":0.0,"z":8.0},"Size":3.0})"});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Marker>()->record.Postion, glm::vec3(0.0f));
    // 3.0 differs from the default of 2.0, so the members after the unknown key are still read.
    EXPECT_EQ(copy->GetComponent<Marker>()->record.Size, 3.0f);
}

TEST_F(StageObjectsTest, TemplateWithoutStageObjectIsKeptAndLogsOneError) {
    engine::LogCapture log;
    engine::GameObject* copy = SpawnStageObject(rt.GetResources(), {"Rock", "{}"});
    // There is no component to take the text, yet the caller still gets the object; the error
    // names the template's path.
    EXPECT_NE(copy, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("LevelObjects/Rock"));
}

TEST_F(StageObjectsTest, ExportDropsIgnoredObjectsAndStoresLivePlacement) {
    // Two entries share the identifier "Marker" around a "Marker_Big". Once the middle one is
    // ignored, the export must give "Marker" twice, in the order of spawning.
    std::vector<engine::GameObject*> spawned = SpawnStageObjects(
        rt.GetResources(),
        {{"Marker", R"({"Label":"a"})"}, {"Marker_Big", R"({"Label":"b"})"}, {"Marker", "{}"}});
    ASSERT_EQ(spawned.size(), 3u);
    spawned[1]->GetComponent<Marker>()->ignoreSave = true;
    // Moved in the scene after import: the export stores the new placement.
    spawned[0]->GetTransform().SetPosition({3, 0, 42});

    std::vector<StageObjectData> pairs = ExportStageObjects(FindStageObjects(rt.GetWorld()));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].ObjectID, "Marker");
    level_test::MarkerRecord back;
    // Compared as a record and not as text, so the check does not depend on how numbers or spaces
    // are written.
    ASSERT_TRUE(engine::ReadJsonText(pairs[0].ObjectData, back));
    EXPECT_EQ(back.Postion, glm::vec3(3, 0, 42));
    // The label still comes from the import, beside the placement taken from the scene.
    EXPECT_EQ(back.Label, "a");
    EXPECT_EQ(pairs[1].ObjectID, "Marker");

    // An ignored object answers with neither identifier nor data.
    std::optional<std::string> id = "stale", data = "stale";
    // Both values start filled, so the checks below prove that ExportData clears them and does not
    // just leave them alone.
    spawned[1]->GetComponent<Marker>()->ExportData(id, data);
    EXPECT_FALSE(id.has_value());
    EXPECT_FALSE(data.has_value());
}

} // namespace
