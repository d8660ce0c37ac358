/*
 * Drives the reward counter by hand, with no screen or frames, by calling Step until it returns
 * false. Each call writes the text to show, and the call that returns false still writes the final
 * reward. The tests check the number of steps, the text format, the upper limit and a reward of
 * zero.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/screens/RewardCountUp.h"

namespace {

std::vector<std::string> AllSteps(float reward) {
    game::RewardCountUp counter(reward);
    std::vector<std::string> shown;
    std::string text;
    while (counter.Step(text)) {
        shown.push_back(text);
        // Stops a counter that never finishes. The list then holds 1002 texts, which fails the
        // size check instead of hanging the test.
        if (shown.size() > 1000)
            break;
    }
    shown.push_back(text);
    return shown;
}

} // namespace

TEST(RewardCountUp, CountsFromZeroToTheRewardInAboutFiftyStepsInTheShortFormat) {
    struct Case {
        float reward;
        const char* last;
        const char* pattern; ///< what every shown text looks like
    };
    const Case cases[] = {
        {999.0f, "999", "[0-9]+"},
        {60.0f, "60", "[0-9]+"},
        {2450.0f, "2.45k", "[0-9]+|[0-9]\\.[0-9]{2}k"},
        {37500.0f, "37.5k", "[0-9]+|[0-9]\\.[0-9]{2}k|[0-9]{2}\\.[0-9]k"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> shown = AllSteps(c.reward);
        EXPECT_EQ(shown.front(), "0") << c.reward;
        EXPECT_EQ(shown.back(), c.last) << c.reward;
        // 50 steps below the reward, give or take one for the float sums, then the reward.
        EXPECT_GE(shown.size(), 51u) << c.reward;
        EXPECT_LE(shown.size(), 52u) << c.reward;
        // 37500 climbs by 750 and passes through all three forms: 750, then 1.50k, then 10.5k.
        const std::regex form(c.pattern);
        for (const std::string& s : shown)
            EXPECT_TRUE(std::regex_match(s, form)) << c.reward << " showed " << s;
    }
}

TEST(RewardCountUp, ThousandsAreShownInTheKFormatAndTheValueNeverPassesTheReward) {
    game::RewardCountUp counter(2450.0f);
    std::string text;
    std::vector<std::string> shown;
    while (counter.Step(text)) {
        shown.push_back(text);
        // The small allowance covers rounding in the float sums.
        EXPECT_LE(counter.Value(), 2450.0f + 0.01f);
    }
    // 21 x 49 = 1029 is the first step past a thousand.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "980"), shown.end());
    // 1029 is rounded to two decimals.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "1.03k"), shown.end());
    EXPECT_EQ(text, "2.45k");
    EXPECT_FALSE(counter.Step(text)) << "a finished count stays finished";
    EXPECT_EQ(text, "2.45k");
}

TEST(RewardCountUp, ANothingRewardShowsZeroAtOnce) {
    game::RewardCountUp counter(0.0f);
    // A preset text shows that Step writes "0" even when it returns false at once.
    std::string text = "unset";
    EXPECT_FALSE(counter.Step(text));
    EXPECT_EQ(text, "0");
}
