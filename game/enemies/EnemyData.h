#pragma once
// The saved record of an enemy group on the road.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

struct EnemyData {
    glm::vec3 Postion{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Size of the group (a tower's hit points).
    int32_t NumberOfStickman = 10;
    int32_t NumberOfArrow = 0;
    float TimePerAttack = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("Postion", Postion);
        v("Rotation", Rotation);
        v("NumberOfStickman", NumberOfStickman);
        v("NumberOfArrow", NumberOfArrow);
        v("TimePerAttack", TimePerAttack);
    }
};

} // namespace game
