/*
 * Counts a shown reward up in fiftieths and finishes on the exact reward, whatever rounding the
 * additions gathered.
 */
#include "game/screens/RewardCountUp.h"

#include "game/core/CommonFunctions.h"

namespace game {

bool RewardCountUp::Step(std::string& text) {
    // A reward of 100 shows 0, 2 and so on to 98, then 100; a zero or negative one finishes on the
    // first call.
    if (_value < _reward) {
        text = CommonFunctions::GetConvertedNumberToString(_value);
        _value += _reward / static_cast<float>(STEPS);
        return true;
    }
    text = CommonFunctions::GetConvertedNumberToString(_reward);
    return false;
}

} // namespace game
