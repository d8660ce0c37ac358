#pragma once
// The reward's count-up on the win screens: from 0 to the reward in 50 steps, each shown in
// the short number format.

#include <string>

namespace game {

/// One counter per shown reward. The screen calls Step every STEP_SECONDS and shows `text`
/// until Step returns false; that last text is the reward itself.
class RewardCountUp {
public:
    static constexpr double STEP_SECONDS = 0.02;
    static constexpr int STEPS = 50;

    explicit RewardCountUp(float reward) : _reward(reward) {}

    /// While the value is below the reward: its text, then the value grows by reward / 50,
    /// and true. Once it no longer is: the reward's text and false (every later call too).
    bool Step(std::string& text);
    float Value() const { return _value; }
    float Reward() const { return _reward; }

private:
    float _reward;
    float _value = 0.0f;
};

} // namespace game
