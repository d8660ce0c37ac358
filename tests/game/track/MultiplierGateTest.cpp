// Add and multiply gates: the count change and its rounding, the label, the record's import and
// export, and the crowd of the real gameplay scene running through them.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TouchInput.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/content/GameContent.h"
#include "game/content/GateTemplates.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/level/PlaySceneController.h"
#include "game/level/StageDataLoader.h"
#include "game/level/StageObjects.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/track/GateVisualController.h"
#include "game/track/MultiplierGate.h"

using namespace game;

namespace {

// Writes a gate record by hand, with no "Rotation" member. Type 0 is an add gate and 1 a multiply
// gate. std::to_string prints floats with six decimals, so 3.0f goes in as 3.000000. The height
// `y` comes last because nearly all callers leave it at 0.
std::string GateRecord(float x, float z, int type, float value, float size = 1.0f, float y = 0.0f) {
    return R"({"Position":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"z":)" +
           std::to_string(z) + R"(},"GateMultiplierType":)" + std::to_string(type) + R"(,"Value":)" +
           std::to_string(value) + R"(,"GateSize":)" + std::to_string(size) + "}";
}

// Sends the record down the same path a level uses: template lookup by id, then import. The gate
// template must already be registered in `rt`. A null result means either no copy or a copy
// without a MultiplierGate, so callers assert on it before use.
MultiplierGate* SpawnGate(engine::Runtime& rt, const std::string& record) {
    engine::GameObject* copy =
        SpawnStageObject(rt.GetResources(), {GateTemplateIds::MULTIPLIER_GATE, record});
    return copy != nullptr ? copy->GetComponent<MultiplierGate>() : nullptr;
}

// `expected` is the change in the count, not the new total: x2 on 37 gives 37, since 74 - 37 = 37.
struct ChangeCase {
    GateType type;
    float value;
    int count;
    int expected;
};

TEST(MultiplierGateChange, AddsTheRoundedValueOrMultipliesWithHalvesToEven) {
    // It is the change that gets rounded, not the total. For x1.5 on 5 the change is 2.5, which
    // goes to the even 2, whereas rounding the total 7.5 to 8 first would give 3. On 7 the change
    // is 3.5 and goes to 4. The add rows show the same rule on the value itself: 2.5 gives 2, 3.5
    // gives 4 and -2.5 gives -2.
    const ChangeCase cases[] = {
        {GateType::Multiply, 2.0f, 37, 37}, {GateType::Multiply, 3.0f, 10, 20},
        {GateType::Multiply, 1.5f, 5, 2},   {GateType::Multiply, 1.5f, 7, 4},
        {GateType::Multiply, 0.5f, 10, -5}, {GateType::Multiply, 1.0f, 50, 0},
        {GateType::Add, 10.0f, 3, 10},      {GateType::Add, 2.5f, 3, 2},
        {GateType::Add, 3.5f, 3, 4},        {GateType::Add, -2.5f, 3, -2},
        {GateType::Add, -4.0f, 9, -4},
    };
    for (const ChangeCase& c : cases)
        EXPECT_EQ(MultiplierGate::StickmanChange(c.type, c.value, c.count), c.expected)
            << "type " << static_cast<int>(c.type) << " value " << c.value << " on " << c.count;
}

// Far past any real level, the change still fits an int instead of wrapping.
TEST(MultiplierGateChange, HugeChangesStayWithinAnInt) {
    // The true change is about 1.4e12, far above the int maximum of 2147483647, so the result
    // stops at two billion.
    EXPECT_EQ(MultiplierGate::StickmanChange(GateType::Multiply, 1e10f, 140), 2000000000);
    EXPECT_EQ(MultiplierGate::StickmanChange(GateType::Add, 3e9f, 1), 2000000000);
    EXPECT_EQ(MultiplierGate::StickmanChange(GateType::Add, -3e9f, 1), -2000000000);
    // NaN fails every ordered comparison, so a range clamp alone may let it through, and
    // converting it to int is undefined in C++. It has to come out as no change.
    EXPECT_EQ(MultiplierGate::StickmanChange(GateType::Add, std::nanf(""), 1), 0);
}

// The label rounds halves to even like the count change, so x1.5 and x2.5 both read "x2" although
// the change still uses the exact factor. The sign must fit the rounded number: -0.4 reads "+0",
// never "-0".
TEST(MultiplierGateLabel, ShowsTheSignAndTheWholeValue) {
    const struct {
        GateType type;
        float value;
        const char* text;
    } cases[] = {
        {GateType::Multiply, 2.0f, "x2"}, {GateType::Multiply, 1.5f, "x2"}, {GateType::Multiply, 2.5f, "x2"},
        {GateType::Add, 10.0f, "+10"},    {GateType::Add, 25.4f, "+25"},    {GateType::Add, 0.0f, "+0"},
        {GateType::Add, -20.0f, "-20"},   {GateType::Add, -0.4f, "+0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GateVisualController::GateValueText(c.type, c.value), c.text);
}

class GateTemplateTest : public ::testing::Test {
protected:
    // Spawning looks the template up by id, so registration has to come before any SpawnGate call.
    // GoogleTest builds a new fixture for each test, so gates of one test never show up in the
    // world of another.
    void SetUp() override { RegisterGateTemplates(rt.GetResources()); }
    engine::Runtime rt{game::GameRuntimeOptions()};
};

// No frame is run here, so all that is checked must already be set by the import itself, not by a
// first activation.
TEST_F(GateTemplateTest, RecordPlacesSizesAndLabelsTheGate) {
    MultiplierGate* gate = SpawnGate(rt, GateRecord(-3.0f, 40.0f, 1, 3.0f, 2.0f));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetTransform().Position(), glm::vec3(-3.0f, 0.0f, 40.0f));
    EXPECT_EQ(gate->GetGateType(), GateType::Multiply);
    EXPECT_EQ(gate->GetGateValue(), 3.0f);
    auto* visual = gate->Owner().GetComponentInChildren<GateVisualController>();
    ASSERT_NE(visual, nullptr);
    ASSERT_NE(visual->GetValueText(), nullptr);
    EXPECT_EQ(visual->GetValueText()->text, "x3");
    // A gate of size 2 is 12 units wide: posts at ±6, trigger box 12 x 4 x 0.5.
    EXPECT_FLOAT_EQ(visual->_leftColum.Get()->GetTransform().LocalPosition().x, -6.0f);
    EXPECT_FLOAT_EQ(visual->_rightColum.Get()->GetTransform().LocalPosition().x, 6.0f);
    // Only the width follows the gate size. The face stretches along x while its height keeps
    // scale 1, so wide and narrow gates are equally tall.
    EXPECT_FLOAT_EQ(visual->_middleFace.Get()->GetTransform().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(visual->_middleFace.Get()->GetTransform().LocalScale().y, 1.0f);
    EXPECT_EQ(visual->_mainGateCollider.Get()->Size(), glm::vec3(12.0f, 4.0f, 0.5f));
    EXPECT_TRUE(visual->_mainGateCollider.Get()->IsTrigger());
}

// Values no level means are clamped into what a gate may hold, with one error each; values of
// real levels pass untouched.
TEST_F(GateTemplateTest, AbsurdValuesAreClampedWithOneError) {
    // The value is kept as text so that spellings such as 3e9 or a plain -20 reach the JSON reader
    // unchanged.
    struct Case {
        int type;
        std::string value; // as the record spells it
        float expected;
        size_t errors;
    };
    // An add gate holds -1000 to 1000 and a multiply gate 0 to 10, so the limit depends on the
    // type as well as the value: 1e10 becomes 10 on a multiply gate, 3e9 becomes 1000 on an add
    // gate. 1e38 still fits a float, whose maximum is about 3.4e38, so that row tests the gate's
    // own limit and not the number reader's.
    const Case cases[] = {
        {0, "40.0", 40.0f, 0},      {1, "3.0", 3.0f, 0},       {0, "-20", -20.0f, 0},
        {1, "0.5", 0.5f, 0},        {0, "3e9", 1000.0f, 1},    {0, "1e4", 1000.0f, 1},
        {0, "-1e12", -1000.0f, 1},  {1, "1e10", 10.0f, 1},     {1, "-2", 0.0f, 1},
        {0, "1e38", 1000.0f, 1},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the error count to this one spawn. The record leaves
        // out position and size, which must not add an error of their own.
        engine::LogCapture log;
        MultiplierGate* gate = SpawnGate(rt, R"({"GateMultiplierType":)" + std::to_string(c.type) +
                                                 R"(,"Value":)" + c.value + "}");
        ASSERT_NE(gate, nullptr) << c.value;
        EXPECT_EQ(gate->GetGateValue(), c.expected) << c.value;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << c.value;
    }
}

// Only "Value" is given; type, size and position fall back to add, 1 and the origin, and the label
// is built from the mix of given and default members.
TEST_F(GateTemplateTest, MissingMembersKeepTheRecordDefaults) {
    MultiplierGate* gate = SpawnGate(rt, R"({"Value":7.0})");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetGateType(), GateType::Add);
    EXPECT_EQ(gate->GetGateValue(), 7.0f);
    EXPECT_EQ(gate->GetGateSize(), 1.0f);
    EXPECT_EQ(gate->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(gate->Owner().GetComponentInChildren<GateVisualController>()->GetValueText()->text, "+7");
}

// Gate records spell the member "Position", while the hazards, pads and bridges of the road use
// "Postion". The spelling therefore matters per kind of object: here the unknown member is
// dropped, the gate stays at the origin, and the members after it are still read.
TEST_F(GateTemplateTest, PlacementSpelledPostionIsLostOnImport) {
    MultiplierGate* gate =
        SpawnGate(rt, R"({"Postion":{"x":3.0,"y":0.0,"z":50.0},"GateMultiplierType":1,"Value":2.0})");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(gate->GetSaveData().Position, glm::vec3(0.0f));
    EXPECT_EQ(gate->GetGateType(), GateType::Multiply);
}

TEST_F(GateTemplateTest, ExportSnapsToTheRoadAndWritesTheRecordInOrder) {
    // The record asks for a height of 2.5, so the two snaps can be told apart: one at first
    // activation, one at export.
    MultiplierGate* gate = SpawnGate(rt, GateRecord(3.0f, 20.0f, 0, 10.0f, 1.0f, 2.5f));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetTransform().Position().y, 2.5f) << "placed as the record says until it is active";
    rt.RunFrames(1);
    EXPECT_EQ(gate->GetTransform().Position(), glm::vec3(3.0f, 0.0f, 20.0f))
        << "first activation snaps it down";
    // The gate is already active and no frame follows, so the height of 0 in the exported text
    // must come from the export itself.
    gate->GetTransform().SetPosition({-3.0f, 1.0f, 25.0f}); // moved while authoring
    std::optional<std::string> id, data;
    gate->ExportData(id, data);
    ASSERT_TRUE(id && data);
    EXPECT_EQ(*id, "MultiplierGate");
    // The text is compared whole, so member order and number format are part of the contract.
    // "Rotation" is written as the identity although the input record had none.
    EXPECT_EQ(*data,
              R"({"Position":{"x":-3.0,"y":0.0,"z":25.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
              R"("GateMultiplierType":0,"Value":10.0,"GateSize":1.0})");
    // What it writes reads back to the same gate.
    MultiplierGate* copy = SpawnGate(rt, *data);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(-3.0f, 0.0f, 25.0f));
    EXPECT_EQ(copy->GetGateValue(), 10.0f);
}

TEST_F(GateTemplateTest, IgnoredGateExportsNothing) {
    MultiplierGate* kept = SpawnGate(rt, GateRecord(-3.0f, 20.0f, 0, 5.0f));
    MultiplierGate* ignored = SpawnGate(rt, GateRecord(3.0f, 20.0f, 1, 2.0f));
    ASSERT_TRUE(kept && ignored);
    ignored->_isIgnoreSave = true;
    // Both start with old text so that the test can tell clearing them from merely leaving them
    // alone. A caller that reuses its variables must not see the previous object's data.
    std::optional<std::string> id = "stale", data = "stale";
    ignored->ExportData(id, data);
    EXPECT_FALSE(id.has_value());
    EXPECT_FALSE(data.has_value());
    // The world holds two gates, but the list has one entry: an object that exports nothing is
    // left out rather than written as an empty pair. The value 5.0 belongs to the kept gate only.
    const std::vector<StageObjectData> pairs = ExportStageObjects(FindStageObjects(rt.GetWorld()));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_NE(pairs[0].ObjectData.find(R"("Value":5.0)"), std::string::npos);
}

// Reads the level data alone, without templates or a scene, so a badly placed gate is caught
// before anything is built from it.
TEST(GateLevelData, LevelsOneToThreeCarryGatePairsAndLevelZeroNone) {
    engine::Runtime rt{game::GameRuntimeOptions()};
    EXPECT_TRUE(LoadStageData(rt.GetResources(), 0).GetStageObjectsData().empty());
    for (int level = 1; level <= 3; ++level) {
        const StageData data = LoadStageData(rt.GetResources(), level);
        int gates = 0;
        for (const StageObjectData& entry : data.GetStageObjectsData()) {
            if (entry.ObjectID != GateTemplateIds::MULTIPLIER_GATE)
                continue;
            ++gates;
            MultiplierGateSaveData record;
            ASSERT_TRUE(engine::ReadJsonText(entry.ObjectData, record));
            // Every gate stands on a straight piece, clear of the holes' gaps.
            float start = 0.0f;
            bool onStraight = false;
            // Walks the road from z = 0, each segment beginning where the last one ended. A gate
            // counts only when it lies more than 2 units inside a segment: one of length 20
            // starting at 0 accepts z between 2 and 18. A gate near a joint or beyond the road's
            // end matches no segment, leaves `onStraight` false and fails.
            for (const RoadSegment& segment : data.GetRoadSegments()) {
                const float end = start + static_cast<float>(segment.Length);
                if (record.Position.z > start + 2.0f && record.Position.z < end - 2.0f)
                    onStraight = segment.Segment == "RoadSegments/Straight";
                start = end;
            }
            EXPECT_TRUE(onStraight) << "level " << level << " gate at z " << record.Position.z;
            // A gate reaches 3 units to each side per unit of size. At x = 3 with size 1 the outer
            // edge is exactly 6, the limit; a gate of size 2 fits only at x = 0.
            EXPECT_LE(std::abs(record.Position.x) + 3.0f * record.GateSize, 6.0f) << "within the road";
        }
        EXPECT_GE(gates, 2) << "level " << level;
        EXPECT_EQ(gates % 2, 0) << "gates come in pairs across the road, level " << level;
    }
}

// The real gameplay scene of level 0 (a straight, gate-free road) with gates set on it.
class GateSceneTest : public ::testing::Test {
protected:
    // Order matters: the store, systems and content must be in place before the scene loads, and
    // the unlocked level must be set by then because it decides which level gets built. The frames
    // after the load let the scene set itself up before its instance is fetched. A failed ASSERT
    // here makes GoogleTest skip the test body.
    void SetUp() override {
        SaveManager::SetStore(&store);
        InstallGameSystems(rt);
        RegisterGameContent(rt);
        Manager::SetSceneFadeDuration(0.0f);
        SaveManager::PlayerProgressData().UnlockedLevel = 0;
        ASSERT_TRUE(Manager::Load(PlaySceneController::GAMEPLAY_SCENE));
        rt.RunFrames(5);
        session = PlaySceneController::Instance();
        ASSERT_NE(session, nullptr);
        crowd = dynamic_cast<CharacterController*>(session->_characterController.Get());
        ASSERT_NE(crowd, nullptr);
    }
    // UpdateStickmanNumber takes a difference, so the target is turned into one first. The 20
    // frames, about a third of a second, outlast the crowd's 0.25 s busy window, so a gate touched
    // afterwards is not refused. A failed ASSERT leaves only this helper, not the calling test.
    void Grow(int to) {
        crowd->UpdateStickmanNumber(to - crowd->GetNumberOfStickman(), true);
        rt.RunFrames(20);
        ASSERT_EQ(crowd->GetNumberOfStickman(), to);
    }
    // Counts the stickman objects in the world. It can differ from GetNumberOfStickman, which a
    // factor below one lowers on its own.
    size_t Bodies() { return rt.GetWorld().FindObjectsOfType<SingleStickmanController>().size(); }
    // Runs the crowd straight ahead (finger held still) until it passes `z` or time runs out.
    void RunPast(float z) {
        auto* touch = rt.GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(1, {270, 300});
        // The limit is 1200 frames, or 20 s of game time. Running out of time is not reported
        // here; the caller's own checks fail instead.
        for (int i = 0; i < 60 * 20 && crowd->GetForwardPosition() < z; ++i)
            rt.Frame(1.0f / 60.0f);
        rt.RunFrames(10);
        touch->ScriptPointerUp(1);
    }

    // Declared before `rt` and so destroyed after it: SaveManager is given this object's address,
    // and the runtime must not outlive it.
    engine::MemorySettingsStore store;
    engine::Runtime rt{game::GameRuntimeOptions()};
    PlaySceneController* session = nullptr;
    CharacterController* crowd = nullptr;
};

TEST_F(GateSceneTest, CrowdRunningThroughAnAddGateGrowsOnceAndTheGateVanishes) {
    Grow(5);
    // Size 2 makes the gate 12 units wide around x = 0, so the crowd cannot miss it.
    MultiplierGate* gate = SpawnGate(rt, GateRecord(0.0f, 15.0f, 0, 10.0f, 2.0f));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(session->GetSessionData().StepId, "none");
    RunPast(20.0f);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 15);
    EXPECT_FALSE(gate->Owner().ActiveSelf()) << "a used gate disappears";
    EXPECT_EQ(session->GetSessionData().StepId, "MultiplierGate");
    EXPECT_EQ(Bodies(), 15u);
}

TEST_F(GateSceneTest, OfAPairAcrossTheRoadOnlyTheFirstTouchedActs) {
    // The count of 10 keeps the outcomes apart: +10 alone gives 20 and x3 alone gives 30, while
    // both together would give 60 or 40 depending on the order. Which gate is reported first is
    // left open, so either single result passes.
    Grow(10);
    // Side by side, they meet at x = 0, where the crowd runs: both are touched in one step.
    MultiplierGate* add = SpawnGate(rt, GateRecord(-3.0f, 15.0f, 0, 10.0f));
    MultiplierGate* times = SpawnGate(rt, GateRecord(3.0f, 15.0f, 1, 3.0f));
    ASSERT_TRUE(add && times);
    RunPast(20.0f);
    const int count = crowd->GetNumberOfStickman();
    EXPECT_TRUE(count == 20 || count == 30) << "exactly one gate applied, got " << count;
    EXPECT_NE(add->Owner().ActiveSelf(), times->Owner().ActiveSelf()) << "the other gate stays on the road";
}

TEST_F(GateSceneTest, BusyWindowBlocksTheNeighbourGateThenEnds) {
    Grow(10);
    // The gates stand far ahead and are applied by direct calls, so only the busy window decides
    // the result, not the timing of collisions.
    MultiplierGate* first = SpawnGate(rt, GateRecord(-3.0f, 60.0f, 1, 2.0f));
    MultiplierGate* second = SpawnGate(rt, GateRecord(3.0f, 60.0f, 0, 10.0f));
    MultiplierGate* later = SpawnGate(rt, GateRecord(3.0f, 80.0f, 0, 10.0f));
    ASSERT_TRUE(first && second && later);
    rt.RunFrames(1);
    first->AddNumberToPlayer(*crowd);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 20);
    EXPECT_TRUE(crowd->GetIsBusyStatus());
    // Neither the neighbour nor a repeat of the first gate may count now. A refused gate must also
    // stay active, or it would vanish without having given anything.
    second->AddNumberToPlayer(*crowd);
    first->AddNumberToPlayer(*crowd);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 20) << "within the busy window nothing changes";
    EXPECT_TRUE(second->Owner().ActiveSelf());
    rt.RunFrames(20); // past 0.25 s
    EXPECT_FALSE(crowd->GetIsBusyStatus());
    later->AddNumberToPlayer(*crowd);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 30);
}

TEST_F(GateSceneTest, FactorBelowOneLowersTheCountButRemovesNoBodies) {
    Grow(10);
    // Taken before the gate acts, for comparison afterwards. x0.5 on 10 is a change of -5, which
    // lowers the number to 5 while all the bodies stay, so the number and the bodies must not be
    // treated as the same figure.
    const size_t bodies = Bodies();
    MultiplierGate* half = SpawnGate(rt, GateRecord(0.0f, 60.0f, 1, 0.5f));
    ASSERT_NE(half, nullptr);
    rt.RunFrames(1);
    half->AddNumberToPlayer(*crowd);
    rt.RunFrames(5);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 5);
    EXPECT_EQ(Bodies(), bodies);
}

TEST_F(GateSceneTest, OnlyTheCrowdsMainBodyUsesAGate) {
    Grow(3);
    MultiplierGate* gate = SpawnGate(rt, GateRecord(0.0f, 60.0f, 0, 10.0f));
    ASSERT_NE(gate, nullptr);
    rt.RunFrames(1);
    // A single stickman's body (not the main layer) passing through leaves the gate alone.
    auto bodies = rt.GetWorld().FindObjectsOfType<SingleStickmanController>();
    ASSERT_FALSE(bodies.empty());
    auto* collider = bodies.front()->Owner().GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    // Called directly with the stickman's own collider. If each body could use a gate, a crowd of
    // three might trigger it several times over.
    gate->OnTriggerEnter(*collider);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 3);
    EXPECT_TRUE(gate->Owner().ActiveSelf());
}

TEST_F(GateSceneTest, LevelOneBuildsItsGatePairsAndTheCrowdTakesOne) {
    // Rebuild the scene on level 1: its data places the gates through the level maker.
    SaveManager::PlayerProgressData().UnlockedLevel = 1;
    ASSERT_TRUE(Manager::Load(PlaySceneController::GAMEPLAY_SCENE));
    rt.RunFrames(5);
    // The load built a new scene, so the session and crowd fetched in SetUp belong to the old one.
    // Both have to be fetched again before Grow and RunPast use them.
    session = PlaySceneController::Instance();
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->BuiltLevel(), 1);
    crowd = dynamic_cast<CharacterController*>(session->_characterController.Get());
    ASSERT_NE(crowd, nullptr);
    std::vector<MultiplierGate*> gates = rt.GetWorld().FindObjectsOfType<MultiplierGate>();
    ASSERT_EQ(gates.size(), 4u);
    for (MultiplierGate* gate : gates)
        EXPECT_EQ(gate->GetTransform().Position().y, 0.0f);
    Grow(5);
    // The first pair, at z = 30: +10 on the left, x2 on the right, meeting where the crowd runs.
    RunPast(35.0f);
    // From 5, the +10 gate gives 15 and the x2 gate gives 10; both together would give 30 or 20.
    const int count = crowd->GetNumberOfStickman();
    EXPECT_TRUE(count == 15 || count == 10) << "one gate of the pair applied, got " << count;
    EXPECT_EQ(session->GetSessionData().StepId, "MultiplierGate");
    int used = 0;
    // The pointers collected before the run can still be read because a used gate is switched off,
    // not destroyed.
    for (MultiplierGate* gate : gates)
        used += gate->Owner().ActiveSelf() ? 0 : 1;
    EXPECT_EQ(used, 1);
}

} // namespace
