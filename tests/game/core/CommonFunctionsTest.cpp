/*
 * Pins down the small shared helpers: list and dictionary lookups that fall back instead of
 * failing, text highlighting, angles, layer masks, shuffles and random picks, vector and colour
 * edits, and keeping an object across scene changes. Most tests are tables of inputs and wanted
 * results. A log capture sits beside the helpers that report misuse, because the returned fallback
 * often looks like a valid answer and only the logged error tells them apart. Random helpers are
 * tested with fixed seeds, so their results repeat from run to run.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/CommonFunctions.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

TEST(CommonFunctions, GetIndexOrHighestClampsAndLogsWhenAsked) {
    const std::vector<int> three{10, 20, 30};
    const std::vector<int> empty;
    struct Case {
        const std::vector<int>* list;
        int index;
        bool showError;
        int want;
        size_t errors;
    };
    // An index past the end gives the last element and a negative one the first: 7 gives 30 and -1
    // gives 10. An empty list has neither, so the caller's default of -5 comes back. The flag
    // decides only whether an error is logged, not what is returned.
    const Case cases[] = {
        {&three, 1, true, 20, 0},  {&three, 7, true, 30, 1}, {&three, 7, false, 30, 0},
        {&three, -1, true, 10, 1}, {&three, 3, true, 30, 1}, {&empty, 0, true, -5, 1},
        {&empty, 2, false, -5, 0},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_EQ(CommonFunctions::GetIndexOrHighest(*c.list, c.index, c.showError, -5), c.want)
            << "index " << c.index;
        EXPECT_EQ(capture.Count(LogLevel::Error), c.errors) << "index " << c.index;
        if (c.errors > 0) {
            EXPECT_TRUE(capture.Contains("Error: array out of bound, index " + std::to_string(c.index)));
        }
    }
    const std::array<std::string, 2> array{"x", "y"};
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(array, 5, false, std::string("d")), "y");
}

TEST(CommonFunctions, GetArrayStartAtOneIsOneBased) {
    const std::vector<std::string> list{"a", "b"};
    LogCapture capture;
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(list, 1), "a");
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(list, 2), "b");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    // The position is lowered by one before the lookup, so 0 becomes -1. That is why the message
    // names -1 and the first element is returned.
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(list, 0), "a");
    EXPECT_TRUE(capture.Contains("Error: array out of bound, index -1"));
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(std::vector<std::string>{}, 1), "");
}

TEST(CommonFunctions, GetDictGivesTheEmptyValueForAMissingKey) {
    const std::map<int, std::string> dict{{1, "one"}};
    LogCapture capture;
    EXPECT_EQ(CommonFunctions::GetDict(dict, 1, true), "one");
    // A missing key gives an empty value of the mapped type, "" for strings and 0 for numbers. A
    // stored empty value looks the same, so the optional error is the only sign of a miss.
    EXPECT_EQ(CommonFunctions::GetDict(dict, 2, false), "");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_EQ(CommonFunctions::GetDict(dict, 2, true), "");
    EXPECT_TRUE(capture.Contains("Error: dictionary does not contain index 2"));
    const std::map<std::string, int> byName{{"a", 3}};
    EXPECT_EQ(CommonFunctions::GetDict(byName, std::string("zz"), true), 0);
    EXPECT_TRUE(capture.Contains("Error: dictionary does not contain index zz"));
}

TEST(CommonFunctions, HighlightTextColoursTheBracketedParts) {
    struct Case {
        const char* text;
        const char* color;
        const char* want;
    };
    // Each bracket is replaced by itself, without looking for its partner. The last row shows
    // this: a stray closing bracket becomes a closing tag even with nothing open before it.
    const Case cases[] = {
        {"Get [100] coins", "yellow", "Get <color=yellow>100</color> coins"},
        {"[a] and [b]", "red", "<color=red>a</color> and <color=red>b</color>"},
        {"no brackets", "red", "no brackets"},
        {"]odd[", "#fff", "</color>odd<color=#fff>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonFunctions::HighlightText(c.text, c.color), c.want);
}

TEST(CommonFunctions, GetAngle360CoversTheFullCircle) {
    struct Case {
        glm::vec3 from, to;
        float want;
    };
    // Targets with negative x get 360 minus the plain angle: from (0,0,1) to (-1,0,0) is 360 - 90
    // = 270, and from (1,0,0) to (-1,0,-1) is 360 - 135 = 225. A zero vector has no direction and
    // gives 0 on either side.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90.0f},    {{0, 0, 1}, {-1, 0, 0}, 270.0f}, {{1, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {-1, 0, 0}, 180.0f},  {{0, 0, 1}, {0, 0, 1}, 0.0f},    {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {-1, 0, -1}, 225.0f}, {{1, 0, 0}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CommonFunctions::GetAngle360(c.from, c.to), c.want, 1e-3f)
            << "(" << c.to.x << "," << c.to.y << "," << c.to.z << ")";
}

TEST(CommonFunctions, LayerMasks) {
    struct Case {
        int layer;
        int32_t mask;
        bool inside;
    };
    // A layer belongs to the mask when its bit is set, but only layers 0 to 30 can match. With
    // every bit set, 30 is inside while 31, 32 and -1 are not.
    const Case cases[] = {
        {3, (1 << 3) | (1 << 6), true},
        {6, (1 << 3) | (1 << 6), true},
        {4, (1 << 3) | (1 << 6), false},
        {0, 1, true},
        {31, -1, false},
        {30, -1, true},
        {32, -1, false},
        {-1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonFunctions::IsInLayerMask(c.layer, c.mask), c.inside) << "layer " << c.layer;

    LogCapture capture;
    // With several bits set the lowest one wins: bits 3 and 6 give 3.
    EXPECT_EQ(CommonFunctions::LayerMaskToLayer((1 << 3) | (1 << 6)), 3);
    EXPECT_EQ(CommonFunctions::LayerMaskToLayer(static_cast<int32_t>(0x80000000u)), 31);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    // An empty mask gives 0, which is also a real layer, so the logged error is what marks it as
    // invalid.
    EXPECT_EQ(CommonFunctions::LayerMaskToLayer(0), 0);
    EXPECT_TRUE(capture.Contains("Invalid LayerMask."));

    engine::Runtime rt;
    auto* go = rt.GetWorld().CreateGameObject("g");
    go->SetLayer(11);
    EXPECT_TRUE(CommonFunctions::IsInLayerMask(*go, 1 << 11));
    EXPECT_FALSE(CommonFunctions::IsInLayerMask(*go, 1 << 6));
}

TEST(CommonFunctions, ShuffleIsAnUnbiasedPermutation) {
    // Every ordering of three elements must come up about equally often: a shuffle that draws
    // j from [i + 1, count) or [0, count) fails this.
    engine::Random random(1234);
    std::map<std::vector<int>, int> seen;
    constexpr int ROUNDS = 6000;
    for (int i = 0; i < ROUNDS; ++i) {
        std::vector<int> list{1, 2, 3};
        CommonFunctions::Shuffle(list, &random);
        ++seen[list];
    }
    // Three elements have 3! = 6 orders, and all of them must turn up. Each is expected 6000 / 6 =
    // 1000 times, and the checks below allow 851 to 1149. The fixed seed keeps the counts the same
    // on every run.
    ASSERT_EQ(seen.size(), 6u);
    for (auto& [order, count] : seen) {
        EXPECT_GT(count, ROUNDS / 6 - 150);
        EXPECT_LT(count, ROUNDS / 6 + 150);
    }
    std::vector<int> one{7};
    CommonFunctions::Shuffle(one, &random);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(CommonFunctions, ShuffleWithoutAGeneratorFollowsTheRuntimeSeed) {
    auto shuffled = [](unsigned long long seed) {
        // The runtime lives only inside this lambda, and the shuffle is given no generator, so the
        // order has to come from the runtime that is alive at the call.
        engine::Runtime rt({.seed = seed});
        std::vector<int> list(20);
        for (int i = 0; i < 20; ++i)
            list[static_cast<size_t>(i)] = i;
        CommonFunctions::Shuffle(list);
        return list;
    };
    std::vector<int> a = shuffled(9), b = shuffled(9), c = shuffled(10);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Sorting the result back to 0 to 19 shows that no element was lost or doubled, which
    // comparing two shuffles with each other would not.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}

TEST(CommonFunctions, MapShuffleKeepsThePairsInADrawnOrder) {
    const std::map<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 3}};
    engine::Random random(77);
    std::set<std::string> orders;
    // A map is always sorted by key, so the shuffle returns a list of pairs. With 200 draws over
    // six orders, missing one by chance is practically impossible.
    for (int i = 0; i < 200; ++i) {
        auto pairs = CommonFunctions::Shuffle(map, &random);
        ASSERT_EQ(pairs.size(), 3u);
        std::string order;
        for (auto& [key, value] : pairs) {
            EXPECT_EQ(map.at(key), value);
            order += key;
        }
        orders.insert(order);
    }
    EXPECT_EQ(orders.size(), 6u);
    // Neither a generator nor a runtime exists for this call, so the order cannot be foreseen and
    // only the size is checked.
    EXPECT_EQ(CommonFunctions::Shuffle(map).size(), 3u) << "clock-seeded form";
}

TEST(CommonFunctions, GetRandomDrawsFromTheRuntimeGenerator) {
    engine::Runtime rt({.seed = 3});
    const std::vector<char> list{'x', 'y', 'z'};
    std::set<char> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(CommonFunctions::GetRandom(list));
    EXPECT_EQ(seen.size(), 3u);
    LogCapture capture;
    // An empty list has nothing to draw, so the type's empty value comes back with one error.
    EXPECT_EQ(CommonFunctions::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(CommonFunctions, SwapAndLogElements) {
    std::vector<int> list{1, 2, 3};
    CommonFunctions::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    LogCapture capture;
    // An index out of range must leave the list as it was; a half-done swap would lose an element.
    CommonFunctions::Swap(list, 0, 5);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    capture.Clear();
    CommonFunctions::LogElements(std::vector<float>{1.5f, 2.0f});
    auto lines = capture.Lines();
    // The header line plus one line per element. A whole float prints without decimals, so 2.0f is
    // logged as "2".
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "Begin List");
    EXPECT_EQ(lines[1].message, "1.5");
    EXPECT_EQ(lines[2].message, "2");
    EXPECT_EQ(lines[0].level, LogLevel::Log);
}

TEST(CommonFunctions, ComponentEdits) {
    engine::Color c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(CommonFunctions::SetAlpha(c, 0.9f), engine::Color(0.1f, 0.2f, 0.3f, 0.9f));
    // The alpha expected here is still 0.4, so the edit before it returned a changed copy and left
    // `c` alone. The vector edits below lean on the same rule.
    EXPECT_EQ(CommonFunctions::SetColorKeepAlpha(c, engine::Color(1, 0, 1, 1)), engine::Color(1, 0, 1, 0.4f));
    glm::vec3 v(1, 2, 3);
    EXPECT_EQ(CommonFunctions::SetX(v, 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(CommonFunctions::SetY(v, 9), glm::vec3(1, 9, 3));
    EXPECT_EQ(CommonFunctions::SetZ(v, 9), glm::vec3(1, 2, 9));
    EXPECT_EQ(CommonFunctions::YToZ(glm::vec2(4, 5)), glm::vec3(4, 0, 5));
}

TEST(CommonFunctions, SetRootThenDontDestroyKeepsTheObjectAcrossSceneChanges) {
    engine::Runtime rt;
    rt.Scenes().RegisterScene("Level", [](engine::Runtime& r, engine::Scene&) {
        auto* parent = r.GetWorld().CreateGameObject("parent");
        parent->GetTransform().SetPosition({10, 0, 0});
        auto* child = r.GetWorld().CreateGameObject("debug");
        // The child's place is local to the parent, so its world x is 10 + 1 = 11, the value that
        // must survive the detaching.
        child->GetTransform().SetParent(&parent->GetTransform(), false);
        child->GetTransform().SetLocalPosition({1, 0, 0});
    });
    rt.Scenes().RegisterScene("Next", [](engine::Runtime&, engine::Scene&) {});
    rt.Scenes().LoadScene("Level");
    rt.Frame(0.016f);
    // A Ref turns false once its object is deleted, so it can be tested after the scene change,
    // when a raw pointer could be dangling.
    engine::Ref<engine::GameObject> debug(rt.GetWorld().Find("debug"));
    ASSERT_TRUE(debug);
    CommonFunctions::SetRootThenDontDestroy(debug.Get());
    // The object has to leave its parent, because the parent belongs to the scene and goes away
    // with it, as the last lookup shows.
    EXPECT_EQ(debug->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(debug->GetScene()->IsPersistent());
    EXPECT_NEAR(debug->GetTransform().Position().x, 11.0f, 1e-5f) << "the world pose is kept";
    rt.Scenes().LoadScene("Next");
    rt.Frame(0.016f);
    EXPECT_TRUE(debug);
    EXPECT_EQ(rt.GetWorld().Find("parent"), nullptr);

    LogCapture capture;
    CommonFunctions::SetRootThenDontDestroy(nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}
