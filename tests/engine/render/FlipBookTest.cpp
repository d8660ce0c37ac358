#include <gtest/gtest.h>

#include "RenderTestFixture.h"
#include "engine/render/FlipBook.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

class FlipBookFixture : public RenderFixture {
protected:
    FlipBookFixture() {
        frames = {shapes::Box(), shapes::Sphere(), shapes::Cone()};
        renderer = Spawn({0, 0, 0}, frames[0]);
        book = renderer->Owner().AddComponent<FlipBook>(frames, 10.0f); // 0.1 s per frame
    }
    std::vector<std::shared_ptr<Mesh>> frames;
    MeshRenderer* renderer = nullptr;
    FlipBook* book = nullptr;
};

} // namespace

struct FlipCase {
    int framesRun; // of 1/60 s
    bool loop;
    int expected;
};

class FlipBookTiming : public FlipBookFixture, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipBookTiming, ShowsTheFrameForTheElapsedGameTime) {
    const FlipCase c = GetParam();
    book->loop = c.loop;
    rt.RunFrames(c.framesRun);
    EXPECT_EQ(book->FrameIndex(), c.expected);
    EXPECT_EQ(renderer->GetMesh(), frames[c.expected]);
    ASSERT_EQ(Frame().batches.size(), 1u);
    EXPECT_EQ(Frame().batches[0].mesh, frames[c.expected]) << "the drawn mesh follows the flip-book";
}

INSTANTIATE_TEST_SUITE_P(Frames, FlipBookTiming,
                         ::testing::Values(FlipCase{1, true, 0},   // 1/60 s
                                           FlipCase{7, true, 1},   // 0.117 s
                                           FlipCase{13, true, 2},  // 0.217 s
                                           FlipCase{19, true, 0},  // 0.317 s: wrapped
                                           FlipCase{19, false, 2}, // held on the last frame
                                           FlipCase{120, false, 2}));

TEST_F(FlipBookFixture, PausedByTimeScaleSpeedAndStop) {
    rt.GetTime().SetTimeScale(0.0f);
    rt.RunFrames(30);
    EXPECT_EQ(book->FrameIndex(), 0);
    rt.GetTime().SetTimeScale(1.0f);
    book->SetSpeed(2.0f);
    rt.RunFrames(4); // 0.067 s at double speed: 0.133 s of animation
    EXPECT_EQ(book->FrameIndex(), 1);
    book->Stop();
    rt.RunFrames(30);
    EXPECT_EQ(book->FrameIndex(), 1);
    book->SetFrame(5); // wrapped into range
    EXPECT_EQ(book->FrameIndex(), 2);
    EXPECT_EQ(renderer->GetMesh(), frames[2]);
}

// The book works its page out from the game time when asked, so the time it spent inactive or
// at another speed must be its own: an object switched off holds its page, and a new speed
// counts from when it is set.
TEST_F(FlipBookFixture, TimeOffOrAtAnotherSpeedCountsOnlyAsItWasSpent) {
    rt.RunFrames(4); // 0.067 s
    renderer->Owner().SetActive(false);
    rt.RunFrames(30);
    EXPECT_EQ(renderer->GetMesh(), frames[0]) << "held while off";
    renderer->Owner().SetActive(true);
    rt.RunFrames(3); // 0.117 s in all
    EXPECT_EQ(book->FrameIndex(), 1);
    book->SetFrame(0);
    rt.RunFrames(3); // 0.05 s
    book->SetSpeed(3.0f);
    rt.RunFrames(2); // 0.033 s at triple speed: 0.15 s in all
    EXPECT_EQ(book->FrameIndex(), 1) << "the new speed does not reach back";
    EXPECT_EQ(renderer->GetMesh(), frames[1]);
}

TEST_F(FlipBookFixture, CrowdOnSharedFramesCostsOneDrawPerFrameShown) {
    for (int i = 0; i < 300; ++i) {
        auto* r = Spawn({(i % 30) * 0.3f, 0, (i / 30) * 0.3f}, frames[0]);
        auto* b = r->Owner().AddComponent<FlipBook>(frames, 10.0f);
        b->SetTimeOffset(static_cast<float>(i % 3) * 0.1f);
    }
    rt.RunFrames(1);
    EXPECT_EQ(Stats().instances, 301);
    EXPECT_EQ(Stats().drawCalls, 3);
}

// The renderer takes a flip-book's frame only when its mesh is read; it must still read that
// frame after the book's frame list was replaced by an empty one or the book itself is gone.
TEST_F(FlipBookFixture, TheShownFrameOutlivesItsBooksFrameList) {
    struct Case {
        const char* what;
        bool destroyBook;
    };
    for (const Case& c : {Case{"frames replaced", false}, Case{"book destroyed", true}}) {
        auto* r = Spawn({1, 0, 0}, frames[0]);
        auto* b = r->Owner().AddComponent<FlipBook>(
            std::vector<std::shared_ptr<Mesh>>{shapes::Box(), shapes::Cylinder(0.5f, 1.0f, 8)}, 10.0f);
        const std::weak_ptr<Mesh> shown = b->Frames()[1];
        b->SetFrame(1); // pointed at, not yet read
        if (c.destroyBook) {
            rt.GetWorld().Destroy(b);
            rt.RunFrames(1);
        } else {
            b->SetFrames({});
        }
        ASSERT_FALSE(shown.expired()) << c.what << ": the renderer holds the frame it shows";
        EXPECT_EQ(r->GetMesh(), shown.lock()) << c.what;
        r->SetMesh(frames[2]);
        EXPECT_EQ(r->GetMesh(), frames[2]) << c.what << ": a mesh set by hand wins";
    }
}

TEST_F(FlipBookFixture, AMeshSetByHandAfterTheBooksStepStaysUntilItsNextFrame) {
    rt.RunFrames(7); // frame 1 pointed at
    renderer->SetMesh(frames[0]);
    EXPECT_EQ(renderer->GetMesh(), frames[0]);
    rt.RunFrames(6); // frame 2
    EXPECT_EQ(renderer->GetMesh(), frames[2]);
}
