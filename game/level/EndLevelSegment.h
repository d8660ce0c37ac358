#pragma once
// The ending of a level: the template placed after the last road segment, and two boss values
// the resource keeps for the boss ending's designers.

#include <string>

namespace game {

struct EndLevelSegment {
    /// Resource path of a template whose root carries an AbstractEndLevelController
    /// ("Endings/EndLevelBase").
    std::string Segment;
    /// Kept with the level; no run-time step reads them yet.
    float BossSurviveTime = 0.0f;
    float BossTimeBetweenAttack = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("Segment", Segment);
        v("BossSurviveTime", BossSurviveTime);
        v("BossTimeBetweenAttack", BossTimeBetweenAttack);
    }

    friend bool operator==(const EndLevelSegment&, const EndLevelSegment&) = default;
};

} // namespace game
