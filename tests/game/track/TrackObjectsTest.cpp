// The road's hazards, pads and bridges on their own: their motion and timings, their layouts,
// their records read from a level (missing, ill-typed and out-of-range members) and written back.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameBoot.h"
#include "game/content/TrackObjectTemplates.h"
#include "game/level/StageObjects.h"
#include "game/track/Bridge.h"
#include "game/track/JumpPad.h"
#include "game/track/ObstacleAnimator.h"
#include "game/track/ObstacleController.h"
#include "game/track/ObstacleModelController.h"
#include "game/track/OpenableBridge.h"
#include "game/track/PlatformButton.h"
#include "game/track/RangerPad.h"
#include "game/track/WoodenBox.h"

using namespace game;

namespace {

class TrackObjectTest : public ::testing::Test {
protected:
    // Spawn finds templates by id, so they must be registered before a test body starts.
    void SetUp() override { RegisterTrackObjectTemplates(rt.GetResources()); }

    // Returns null when no copy was made or when its root object has no T. An empty record "{}"
    // gives the template's own values.
    template <class T>
    T* Spawn(const char* id, const std::string& record) {
        engine::GameObject* copy = SpawnStageObject(rt.GetResources(), {id, record});
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }
    // Advances game time by `seconds` in frames of 1/60 s.
    void Run(float seconds) { rt.RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    engine::Runtime rt{game::GameRuntimeOptions()};
};

// Read in local space, so the result does not depend on where the obstacle stands on the road.
float ModelX(ObstacleController& o) {
    return o._model.Get()->GetTransform().LocalPosition().x;
}

// Where the model's local +x points after its spin, as an angle about +y in degrees, in
// (-180, 180]. A positive speed turns +x towards -z (the engine's rotation sense).
float SpinHeading(ObstacleController& o) {
    // The z part is negated so that a turn from +x towards -z counts as positive: after a quarter
    // turn +x points to (0, 0, -1), and atan2(1, 0) gives 90 degrees.
    const glm::vec3 x = o._model.Get()->GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(-x.z, x.x));
}

// Gives the shortest signed turn from b to a, in (-180, 180]. fmod keeps the sign of its input,
// hence a correction on either side: 170 against -170 is 340, which becomes -20. Whole turns drop
// out, so a heading of 180 agrees with a spin angle of -180.
float AngleDifference(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

} // namespace

TEST_F(TrackObjectTest, SlidePausesHalfItsStopTimeFirstThenGoesBackAndForth) {
    // With a stop time of 1 s and a move time of 1 s the cycle lasts 4 s: wait 0.5, slide 1, wait
    // 1, slide back 1, wait 0.5.
    auto* o = Spawn<ObstacleController>(
        TrackObjectIds::SLIDE_BLOCK,
        R"({"StartMoveTarget":{"x":-4.0,"y":0.0,"z":0.0},"EndMoveTarget":{"x":4.0,"y":0.0,"z":0.0},"MoveTime":1.0,"StopTime":1.0})");
    ASSERT_NE(o, nullptr);
    rt.RunFrames(1); // the first frame restarts the motion
    // 0.5 s at the start, 1 s of slide, 1 s at the end (two half pauses), 1 s back, 1 s at the start.
    const struct {
        float at;
        float x;
    } samples[] = {{0.25f, -4.0f}, {0.45f, -4.0f}, {1.6f, 4.0f}, {2.4f, 4.0f}, {3.6f, -4.0f}, {4.4f, -4.0f}};
    float clock = 0.0f;
    for (const auto& s : samples) {
        // The times are absolute while Run takes a duration, so only the step since the last
        // sample is run.
        Run(s.at - clock);
        clock = s.at;
        EXPECT_NEAR(ModelX(*o), s.x, 1e-3f) << "at " << s.at << " s";
    }
    // Between the pauses it is on its way: forwards in the first slide, backwards in the second.
    Run(5.0f - clock);
    const float goingOut = ModelX(*o);
    Run(0.2f);
    EXPECT_GT(ModelX(*o), goingOut);
    EXPECT_GT(goingOut, -4.0f);
    Run(2.0f); // at 7.2 s: on the way back
    const float comingBack = ModelX(*o);
    Run(0.1f);
    EXPECT_LT(ModelX(*o), comingBack);
}

// A move time of zero, a negative one, and two equal targets each mean no motion. The model must
// rest at the start target, 2.0, and not jump to the end at -2.0.
TEST_F(TrackObjectTest, NoSlideWithoutMoveTimeOrDistance) {
    const char* records[] = {
        R"({"StartMoveTarget":{"x":2.0,"y":0.0,"z":0.0},"EndMoveTarget":{"x":-2.0,"y":0.0,"z":0.0},"MoveTime":0.0})",
        R"({"StartMoveTarget":{"x":2.0,"y":0.0,"z":0.0},"EndMoveTarget":{"x":-2.0,"y":0.0,"z":0.0},"MoveTime":-1.0})",
        R"({"StartMoveTarget":{"x":2.0,"y":0.0,"z":0.0},"EndMoveTarget":{"x":2.0,"y":0.0,"z":0.0},"MoveTime":1.0})",
    };
    for (const char* record : records) {
        auto* o = Spawn<ObstacleController>(TrackObjectIds::SLIDE_BLOCK, record);
        ASSERT_NE(o, nullptr);
        Run(3.0f);
        EXPECT_FLOAT_EQ(ModelX(*o), 2.0f) << record;
    }
}

TEST_F(TrackObjectTest, SpinSpeedGivesAQuarterTurnPerSecondPerUnit) {
    // One unit of speed is 90 degrees per second, so a full turn takes 4 s divided by the size of
    // the speed: -2 gives 2 s and 0.5 gives 8 s. The sign sets only the direction.
    const struct {
        float speed;
        float fullTurn;
    } cases[] = {{1.0f, 4.0f}, {-2.0f, 2.0f}, {0.5f, 8.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ObstacleController::FullTurnSeconds(c.speed), c.fullTurn);
        auto* o = Spawn<ObstacleController>(TrackObjectIds::SPIN_BAR,
                                            R"({"RotationSpeed":)" + std::to_string(c.speed) + "}");
        ASSERT_NE(o, nullptr);
        rt.RunFrames(1);
        // Measured after the first frame, which may already have turned the bar, so the comparison
        // covers exactly the second that follows.
        const float start = o->GetSpinAngle();
        Run(1.0f);
        EXPECT_NEAR(o->GetSpinAngle() - start, c.speed * 90.0f, 0.5f) << "speed " << c.speed;
        // The stored angle and the model's real rotation are checked separately, since either
        // could advance without the other.
        EXPECT_NEAR(AngleDifference(SpinHeading(*o), o->GetSpinAngle()), 0.0f, 0.5f) << "the model turned";
    }
    // Speed 0 never completes a turn; the function answers 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(ObstacleController::FullTurnSeconds(0.0f), 0.0f);
}

TEST_F(TrackObjectTest, CrusherFiresStartThenStopInItsCycleAndNeverSpins) {
    // These times give a cycle of 2.5 s: 1.5 s from "start" to "stop", then 1 s until the next
    // "start". The spin speed is set on purpose, to show that it has no effect here.
    auto* o = Spawn<ObstacleController>(TrackObjectIds::CRUSHER,
                                        R"({"TimeWaitAfterAction":1.0,"TimeBetweenAction":0.5,"RotationSpeed":3.0})");
    ASSERT_NE(o, nullptr);
    rt.RunFrames(1);
    ObstacleAnimator* animator = o->GetAnimator();
    ASSERT_NE(animator, nullptr);
    // "start" at 0, "stop" at 1.5, "start" again at 2.5, "stop" at 4.0 (from the first frame).
    const struct {
        float at;
        int starts;
        int stops;
        const char* last;
    } samples[] = {{0.1f, 1, 0, "start"}, {1.4f, 1, 0, "start"}, {1.6f, 1, 1, "stop"},
                   {2.4f, 1, 1, "stop"},  {2.6f, 2, 1, "start"}, {4.1f, 2, 2, "stop"}};
    // The first frame has already fired one "start", so taking 1 off the count makes the samples
    // begin at 1. Stops are compared directly, which also shows that none was fired during set-up.
    const int startsBefore = animator->StartCount() - 1;
    float clock = 0.0f;
    for (const auto& s : samples) {
        Run(s.at - clock);
        clock = s.at;
        EXPECT_EQ(animator->StartCount() - startsBefore, s.starts) << "at " << s.at;
        EXPECT_EQ(animator->StopCount(), s.stops) << "at " << s.at;
        EXPECT_EQ(animator->LastTrigger(), s.last) << "at " << s.at;
    }
    // Read at 4.1 s, just after the second "stop", when the head may still be on its way up. It
    // must not be above its rest height.
    const float headY = animator->_movingPart.Get()->GetTransform().LocalPosition().y;
    Run(0.8f); // 4.9 s: risen back to rest
    EXPECT_NEAR(animator->_movingPart.Get()->GetTransform().LocalPosition().y, animator->_restLocalPosition.y, 1e-3f);
    // The third "start" comes at 5.0 s, so at 5.6 s the head has had 0.6 s to come down and must
    // be at its lowest position.
    Run(0.7f); // 5.6 s: slammed down
    EXPECT_NEAR(animator->_movingPart.Get()->GetTransform().LocalPosition().y, animator->_activeLocalPosition.y, 1e-3f);
    EXPECT_LE(headY, animator->_restLocalPosition.y);
    EXPECT_FLOAT_EQ(o->GetSpinAngle(), 0.0f) << "an animated obstacle ignores its spin speed";
}

TEST_F(TrackObjectTest, ModelSetFollowsTheRemoteIndex) {
    auto* o = Spawn<ObstacleController>(TrackObjectIds::SLIDE_BLOCK, "{}");
    ASSERT_NE(o, nullptr);
    rt.RunFrames(1);
    auto* sets = o->_model.Get()->GetComponent<ObstacleModelController>();
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(sets->_obstacleSets.size(), 2u);
    // The remote default is set 1.
    EXPECT_TRUE(sets->_obstacleSets[0].SetModel.Get()->ActiveSelf());
    EXPECT_FALSE(sets->_obstacleSets[1].SetModel.Get()->ActiveSelf());
    // Set numbers count from 1, so set 2 is element 1 of the list. A number without a set, such as
    // 7, hides them all and does not fall back to the first.
    sets->ShowSet(2);
    EXPECT_FALSE(sets->_obstacleSets[0].SetModel.Get()->ActiveSelf());
    EXPECT_TRUE(sets->_obstacleSets[1].SetModel.Get()->ActiveSelf());
    sets->ShowSet(7);
    EXPECT_FALSE(sets->_obstacleSets[0].SetModel.Get()->ActiveSelf());
    EXPECT_FALSE(sets->_obstacleSets[1].SetModel.Get()->ActiveSelf());
}

// Records are compared as text, so names, member order and number format must all survive,
// including the spellings "Postion" and "ButtonLocalPostion" that these kinds read and write. The
// heights are 0 because a jump pad is set down on the road at import, and any other height would
// not come back.
TEST_F(TrackObjectTest, EveryKindWritesBackTheRecordItWasGiven) {
    const std::string Q = R"("Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0})";
    const struct {
        const char* id;
        std::string record;
    } cases[] = {
        {TrackObjectIds::SLIDE_BLOCK,
         R"({"Postion":{"x":0.0,"y":0.0,"z":65.0},)" + Q +
             R"(,"Scale":{"x":1.0,"y":1.0,"z":1.0},"StartMoveTarget":{"x":-4.0,"y":0.0,"z":0.0},)"
             R"("EndMoveTarget":{"x":4.0,"y":0.0,"z":0.0},"DelayTime":0.0,"MoveTime":1.5,"StopTime":0.5,)"
             R"("RotationSpeed":0.0,"TimeBetweenAction":0.0,"TimeWaitAfterAction":0.0})"},
        {TrackObjectIds::SPIN_BAR,
         R"({"Postion":{"x":0.0,"y":0.0,"z":145.0},)" + Q +
             R"(,"Scale":{"x":1.0,"y":1.0,"z":1.0},"StartMoveTarget":{"x":0.0,"y":0.0,"z":0.0},)"
             R"("EndMoveTarget":{"x":0.0,"y":0.0,"z":0.0},"DelayTime":0.0,"MoveTime":0.0,"StopTime":0.0,)"
             R"("RotationSpeed":-1.5,"TimeBetweenAction":0.0,"TimeWaitAfterAction":0.0})"},
        {TrackObjectIds::CRUSHER,
         R"({"Postion":{"x":0.0,"y":0.0,"z":70.0},)" + Q +
             R"(,"Scale":{"x":1.0,"y":1.0,"z":1.0},"StartMoveTarget":{"x":0.0,"y":0.0,"z":0.0},)"
             R"("EndMoveTarget":{"x":0.0,"y":0.0,"z":0.0},"DelayTime":0.5,"MoveTime":0.0,"StopTime":0.0,)"
             R"("RotationSpeed":0.0,"TimeBetweenAction":1.0,"TimeWaitAfterAction":0.5})"},
        {TrackObjectIds::JUMP_PAD, R"({"Postion":{"x":0.0,"y":0.0,"z":69.0},)" + Q + R"(,"NumberOfPads":5})"},
        {TrackObjectIds::BRIDGE,
         R"({"Postion":{"x":0.0,"y":0.0,"z":140.0},)" + Q +
             R"(,"NumberOfBridge":3,"BridgeSize":{"x":7.0,"y":3.0},"MoveDistance":3.0,"TimePerLoop":2.0,)"
             R"("TimeDelayBetweenBridge":0.5})"},
        {TrackObjectIds::OPENABLE_BRIDGE,
         R"({"Postion":{"x":0.0,"y":0.0,"z":80.0},)" + Q +
             R"(,"ButtonLocalPostion":{"x":4.0,"y":0.0,"z":-20.0},"BridgeLength":10.0})"},
        {TrackObjectIds::RANGER_PAD,
         R"({"Postion":{"x":0.0,"y":0.0,"z":100.0},)" + Q + R"(,"BoxesDistance":40.0,"LeftBoxHP":15,"RightBoxHP":0})"},
    };
    for (const auto& c : cases) {
        engine::GameObject* copy = SpawnStageObject(rt.GetResources(), {c.id, c.record});
        ASSERT_NE(copy, nullptr) << c.id;
        // Some frames pass before the export so that motion has begun. The record must still hold
        // the placed values, not where a moving part happens to be.
        rt.RunFrames(3);
        const std::vector<StageObjectData> out = ExportStageObjects({copy->GetComponent<IStageObject>()});
        ASSERT_EQ(out.size(), 1u) << c.id;
        EXPECT_EQ(out[0].ObjectID, c.id);
        EXPECT_EQ(out[0].ObjectData, c.record) << c.id;
        rt.GetWorld().Destroy(copy);
    }
}

TEST_F(TrackObjectTest, BadMembersAreNamedOnceAndKeepTheTemplateValues) {
    // Opened before the spawn, because the errors are logged while the record is being read.
    engine::LogCapture log;
    // MoveTime of the wrong kind, StopTime beyond the float range, an unknown member, and
    // StartMoveTarget missing: all keep the slide block's template values.
    auto* o = Spawn<ObstacleController>(TrackObjectIds::SLIDE_BLOCK,
                                        R"({"MoveTime":"fast","StopTime":1e60,"Colour":3,"Postion":{"x":1.0,"y":0.0,"z":9.0}})");
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->GetSaveData().MoveTime, 1.5f);
    EXPECT_FLOAT_EQ(o->GetSaveData().StopTime, 0.5f);
    EXPECT_EQ(o->GetSaveData().StartMoveTarget, glm::vec3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(1.0f, 0.0f, 9.0f));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("object 'Obstacle_SlideBlock' member MoveTime"));
    EXPECT_TRUE(log.Contains("object 'Obstacle_SlideBlock' member StopTime"));
    rt.RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << "reported once, not every set-up";

    // A record that is not an object, or not JSON: the template as built, one error each.
    log.Clear();
    // The first text is valid JSON of the wrong kind, an array; the second breaks off in the
    // middle. Both still give a usable object with the template's counts, 4 pads and 3 segments.
    auto* pad = Spawn<JumpPad>(TrackObjectIds::JUMP_PAD, "[1,2]");
    auto* bridge = Spawn<Bridge>(TrackObjectIds::BRIDGE, "{\"NumberOfBridge\":");
    ASSERT_TRUE(pad && bridge);
    EXPECT_EQ(pad->GetNumberOfPad(), 4);
    EXPECT_EQ(bridge->GetNumberOfBridge(), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);

    // Out of range counts and lengths are clamped, and named.
    log.Clear();
    // Each record breaks a single limit, so exactly one error naming that member is expected. The
    // frame run after the spawn shows that a later set-up does not report it again.
    const struct {
        const char* id;
        const char* record;
        const char* member;
    } clamps[] = {
        {TrackObjectIds::JUMP_PAD, R"({"NumberOfPads":-3})", "NumberOfPads"},
        {TrackObjectIds::JUMP_PAD, R"({"NumberOfPads":1000000})", "NumberOfPads"},
        {TrackObjectIds::BRIDGE, R"({"NumberOfBridge":500})", "NumberOfBridge"},
        {TrackObjectIds::BRIDGE, R"({"BridgeSize":{"x":0.0,"y":3.0}})", "BridgeSize"},
        {TrackObjectIds::OPENABLE_BRIDGE, R"({"BridgeLength":-10.0})", "BridgeLength"},
        {TrackObjectIds::RANGER_PAD, R"({"BoxesDistance":0.0})", "BoxesDistance"},
        {TrackObjectIds::RANGER_PAD, R"({"LeftBoxHP":100000})", "LeftBoxHP"},
    };
    for (const auto& c : clamps) {
        log.Clear();
        ASSERT_NE(SpawnStageObject(rt.GetResources(), {c.id, c.record}), nullptr);
        rt.RunFrames(1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << c.record;
        EXPECT_TRUE(log.Contains(std::string("member ") + c.member)) << c.record;
    }
    // Shows the values that clamping ends at: a negative count becomes 0 and a count above the
    // limit becomes MAX_PADS.
    EXPECT_EQ(Spawn<JumpPad>(TrackObjectIds::JUMP_PAD, R"({"NumberOfPads":-3})")->GetNumberOfPad(), 0);
    EXPECT_EQ(Spawn<JumpPad>(TrackObjectIds::JUMP_PAD, R"({"NumberOfPads":99})")->GetNumberOfPad(), JumpPad::MAX_PADS);
}

TEST_F(TrackObjectTest, JumpPadsFormACentredRowOnTheGround) {
    // Pads stand 2.5 units apart and pad i of n sits at (i - (n - 1) / 2) x 2.5. For four pads the
    // first is at -1.5 x 2.5 = -3.75; a single pad lies in the centre.
    const struct {
        int count;
        std::vector<float> xs;
    } cases[] = {{4, {-3.75f, -1.25f, 1.25f, 3.75f}}, {1, {0.0f}}, {0, {}}};
    for (const auto& c : cases) {
        auto* pad = Spawn<JumpPad>(TrackObjectIds::JUMP_PAD,
                                   R"({"Postion":{"x":1.0,"y":5.0,"z":30.0},"NumberOfPads":)" +
                                       std::to_string(c.count) + "}");
        ASSERT_NE(pad, nullptr);
        // The height of 5 is gone right after the import, with no frame run, whereas a gate keeps
        // its recorded height until it is first active.
        EXPECT_EQ(pad->GetTransform().Position(), glm::vec3(1.0f, 0.0f, 30.0f)) << "set down on the road";
        std::vector<float> xs;
        // The list may also hold spare or empty entries, so only the pads that are switched on
        // count.
        for (const auto& p : pad->GetPads())
            if (p.Get() != nullptr && p.Get()->ActiveSelf())
                xs.push_back(p.Get()->GetTransform().LocalPosition().x);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_FLOAT_EQ(xs[i], c.xs[i]);
        EXPECT_EQ(pad->_trigger.Get()->Enabled(), c.count > 0) << "no pads, no jumps";
        // The trigger spans the whole row, 4 x 2.5 = 10 units for four pads. With no pads it is
        // switched off and keeps a width of 0.01, so the box never shrinks to zero.
        EXPECT_FLOAT_EQ(pad->_trigger.Get()->Size().x, c.count > 0 ? 2.5f * c.count : 0.01f);
    }
    // A second import with fewer pads hides the spare ones.
    auto* pad = Spawn<JumpPad>(TrackObjectIds::JUMP_PAD, R"({"NumberOfPads":4})");
    // Importing again reuses the pads already made. The list keeps its four entries and the last
    // two are switched off, so list size must not be read as the number of pads.
    pad->ImportData(R"({"NumberOfPads":2})");
    ASSERT_EQ(pad->GetPads().size(), 4u);
    EXPECT_TRUE(pad->GetPads()[1].Get()->ActiveSelf());
    EXPECT_FALSE(pad->GetPads()[2].Get()->ActiveSelf());
}

TEST_F(TrackObjectTest, DefaultBridgeSlidesItsSegmentsSideToSideHalfASecondApart) {
    auto* bridge = Spawn<Bridge>(TrackObjectIds::BRIDGE, "{}");
    ASSERT_NE(bridge, nullptr);
    rt.RunFrames(1);
    // Held by reference, so the checks after the second import further down see the bridge's
    // current list.
    const auto& segments = bridge->GetSegments();
    ASSERT_EQ(segments.size(), 3u);
    // Segments are 3 units long and laid end to end from the bridge's origin, so their centres lie
    // at 3 x (i + 0.5).
    const float zs[] = {1.5f, 4.5f, 7.5f};
    std::vector<engine::Color> colours;
    for (size_t i = 0; i < 3; ++i) {
        engine::Transform& t = segments[i].Get()->GetTransform();
        EXPECT_FLOAT_EQ(t.LocalPosition().z, zs[i]);
        EXPECT_EQ(t.LocalScale(), glm::vec3(7.0f, 1.0f, 3.0f));
        EXPECT_EQ(segments[i].Get()->GetComponent<engine::BoxCollider>()->Size(), glm::vec3(7.0f, 0.5f, 3.0f));
    }
    // Segment 0 started at once, 1 half a second later, 2 a second later: at 2 s the first is
    // at +4 while the last has 1 s to go.
    Run(2.0f);
    EXPECT_NEAR(segments[0].Get()->GetTransform().LocalPosition().x, 4.0f, 0.1f);
    EXPECT_LT(segments[2].Get()->GetTransform().LocalPosition().x, 3.9f);
    EXPECT_GT(segments[2].Get()->GetTransform().LocalPosition().x, -4.0f);
    // 3 s in all: the last segment began 1 s late and needs 2 s to cross, so it reaches +4 now.
    Run(1.0f);
    EXPECT_NEAR(segments[2].Get()->GetTransform().LocalPosition().x, 4.0f, 0.1f);
    Run(1.0f); // 4 s: the first is back at -4 (and moving fast there, so a frame's leeway)
    EXPECT_NEAR(segments[0].Get()->GetTransform().LocalPosition().x, -4.0f, 0.3f);
    // Neighbours in different colours.
    auto colour = [&](size_t i) {
        return segments[i].Get()->GetComponentInChildren<engine::MeshRenderer>()->HasColorOverride(engine::ColorProperty::Main);
    };
    EXPECT_TRUE(colour(0) && colour(1) && colour(2));
    // Fall volume under the whole row.
    EXPECT_FLOAT_EQ(bridge->_fallVolume.Get()->Size().z, 9.0f);

    // No travel: a still bridge down the middle. Fewer segments: the spare ones are hidden.
    bridge->ImportData(R"({"NumberOfBridge":2,"MoveDistance":0.0})");
    Run(1.0f);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_FLOAT_EQ(segments[0].Get()->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(segments[1].Get()->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FALSE(segments[2].Get()->ActiveSelf());
}

TEST_F(TrackObjectTest, DrawbridgeStandsRaisedUntilItsButtonIsPressedOnce) {
    // A length of 8 gives two leaves of 4 each. The front leaf's model is scaled to 4 and centred
    // at 2, so it starts exactly at its hinge, and the back leaf hinges at the far end, z = 8.
    auto* bridge = Spawn<OpenableBridge>(TrackObjectIds::OPENABLE_BRIDGE,
                                         R"({"ButtonLocalPostion":{"x":3.0,"y":0.0,"z":-12.0},"BridgeLength":8.0})");
    ASSERT_NE(bridge, nullptr);
    // A full second without a press: the bridge must not come down by itself.
    rt.RunFrames(60);
    EXPECT_FALSE(bridge->IsDeckOn()) << "raised: nothing to stand on";
    EXPECT_EQ(bridge->_button.Get()->GetTransform().LocalPosition(), glm::vec3(3.0f, 0.0f, -12.0f));
    EXPECT_EQ(bridge->_backBridgeDoor.Get()->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.0f, 8.0f));
    EXPECT_FLOAT_EQ(bridge->_frontBridgeModel.Get()->GetTransform().LocalScale().z, 4.0f);
    EXPECT_FLOAT_EQ(bridge->_frontBridgeModel.Get()->GetTransform().LocalPosition().z, 2.0f);
    // Raised leaves point up.
    const glm::vec3 leaf = bridge->_frontBridgeDoor.Get()->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_GT(leaf.y, 0.9f);

    // Something not on the player layer does not press it; a player stickman does, once.
    auto* button = bridge->_button.Get()->GetComponent<PlatformButton>();
    // The same collider is used for both attempts and only its layer changes in between, so the
    // layer alone accounts for the different result. Layer 6 is the one the button accepts.
    engine::GameObject* other = rt.GetWorld().CreateGameObject("Other");
    auto* otherCollider = other->AddComponent<engine::BoxCollider>();
    button->OnTriggerEnter(*otherCollider);
    EXPECT_FALSE(button->IsActivated());
    other->SetLayer(6);
    button->OnTriggerEnter(*otherCollider);
    EXPECT_TRUE(button->IsActivated());
    rt.RunFrames(60);
    EXPECT_TRUE(bridge->IsDeckOn());
    // Turning the leaf's local +z into world space shows where it points: up while raised, level
    // and forward along the road once lowered.
    const glm::vec3 lowered = bridge->_frontBridgeDoor.Get()->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(lowered.y, 0.0f, 1e-3f);
    EXPECT_GT(lowered.z, 0.99f);
}

TEST_F(TrackObjectTest, RangerPadSizesItsStretchAndSetsItsBoxesUp) {
    auto* pad = Spawn<RangerPad>(TrackObjectIds::RANGER_PAD,
                                 R"({"Postion":{"x":0.0,"y":0.0,"z":50.0},"BoxesDistance":40.0,"LeftBoxHP":0,"RightBoxHP":30})");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->Owner().Layer(), 10);
    auto* volume = pad->Owner().GetComponent<engine::BoxCollider>();
    // The volume is as long as BoxesDistance and centred at half of it, so it starts at the pad
    // and reaches 40 units ahead. The end part stands at that far edge, at 50 + 40 = 90 in world
    // space.
    EXPECT_EQ(volume->Size(), glm::vec3(15.0f, 15.0f, 40.0f));
    EXPECT_EQ(volume->Center(), glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(pad->_rangerEndPart.Get()->GetTransform().Position(), glm::vec3(0.0f, 0.0f, 90.0f));
    EXPECT_FALSE(pad->_leftWoodenBox.Get()->ActiveSelf()) << "0 hit points: no box";
    auto* box = pad->_rightWoodenBox.Get()->GetComponent<WoodenBox>();
    ASSERT_TRUE(pad->_rightWoodenBox.Get()->ActiveSelf());
    EXPECT_EQ(box->_HPText.Get()->text, "30");
    // Each hit takes one point and the label follows: 30 - 25 = 5.
    for (int i = 0; i < 25; ++i)
        box->GetHit();
    EXPECT_EQ(box->_HPText.Get()->text, "5");
    EXPECT_FALSE(box->IsDead());
    // Kept from before the box breaks, as the position to compare with once the planks have flown.
    const glm::vec3 plank = box->_model.Get()->GetTransform().Children()[0]->Position();
    // Only 5 points are left, so the last four hits land on a broken box. Hit points must stop at
    // 0 and not run on to -4.
    for (int i = 0; i < 9; ++i)
        box->GetHit();
    EXPECT_TRUE(box->IsDead());
    EXPECT_EQ(box->GetHP(), 0) << "hits on a broken box change nothing";
    EXPECT_FALSE(box->_collider.Get()->Enabled());
    EXPECT_FALSE(box->_HPText.Get()->Owner().ActiveSelf());
    Run(1.0f);
    const glm::vec3 landed = box->_model.Get()->GetTransform().Children()[0]->Position();
    EXPECT_NE(landed, plank) << "the planks fly apart";
    EXPECT_NEAR(landed.y, 0.0f, 1e-3f);
    // By now 2.5 s have passed since the box broke. Its object is still there but the WoodenBox
    // component is gone, so `box` must not be used from here on; the check asks the object again
    // instead.
    Run(1.5f);
    EXPECT_EQ(pad->_rightWoodenBox.Get()->GetComponent<WoodenBox>(), nullptr) << "its behaviour is removed";
}
