/*
 * Fires a group's volley as a coroutine that calls ShootArrow once per arrow and pauses between
 * bursts. ShootArrow takes an arrow from the pool, turns it with FaceAlong and arms it with
 * SetUpArrow. The shooter and the brain are looked up again for each arrow, because either may
 * disappear during a pause.
 */
#include "game/crowd/ArrowVolley.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "game/crowd/AbstractStickmansBrain.h"
#include "game/crowd/ArrowController.h"
#include "game/crowd/MathUtils.h"

namespace game {

void ArrowVolley::FaceAlong(engine::Transform& t, const glm::vec3& direction) {
    const float length = glm::length(direction);
    if (length <= 1e-5f)
        return;
    const glm::vec3 d = direction / length;
    // Straight up or down has no yaw to keep; any horizontal "up" gives a valid frame.
    const glm::vec3 up = std::abs(d.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    t.LookAt(t.Position() + d, up);
}

ArrowController* ArrowVolley::ShootArrow(const ArrowVolleyOrder& order) {
    engine::GameObject* shooter = order.shooter.Get();
    AbstractStickmansBrain* brain = order.brain.Get();
    if (shooter == nullptr || brain == nullptr)
        return nullptr;
    engine::Runtime& rt = shooter->GetWorld().GetRuntime();
    const engine::Transform& from = shooter->GetTransform();
    // The count is read for each arrow, so the spread follows the group's present size during a
    // long volley.
    const float spread =
        SPREAD_FACTOR * MathUtils::GetRadiusOfCircle(static_cast<float>(brain->GetNumberOfStickman()));
    const glm::vec3 at = from.Position() + MathUtils::GetRandomCirclePos(spread, rt.GetRandom()) +
                         glm::vec3(0.0f, SHOOT_HEIGHT, 0.0f);
    engine::GameObject* arrow = rt.Pool().Spawn(order.arrowTemplate, at, from.Rotation());
    if (arrow == nullptr)
        return nullptr;
    auto* controller = arrow->GetComponent<ArrowController>();
    if (controller == nullptr) {
        engine::Log::Error("ArrowVolley: template '" + order.arrowTemplate + "' has no ArrowController");
        rt.Pool().Despawn(arrow);
        return nullptr;
    }
    engine::GameObject* target = order.target.Get();
    glm::vec3 direction = from.Forward();
    if (target != nullptr) {
        // Measured from the shooter's centre, not from the arrow's own scattered start. When both
        // groups stand on the same spot there is no direction to take, and the shooter's forward
        // is kept.
        const glm::vec3 toTarget = target->GetTransform().Position() - from.Position();
        if (glm::length(toTarget) > 1e-5f)
            direction = toTarget;
    }
    FaceAlong(arrow->GetTransform(), direction);
    controller->SetUpArrow(target, order.hitLayer);
    return controller;
}

engine::Coroutine ArrowVolley::Fire(ArrowVolleyOrder order) {
    for (int i = 0; i < order.arrowCount; ++i) {
        AbstractStickmansBrain* brain = order.brain.Get();
        if (brain == nullptr || order.shooter.Get() == nullptr)
            co_return;
        if (ShootArrow(order) == nullptr && order.arrowTemplate.empty())
            co_return; // nothing to shoot with: one logged error is enough
        // Tested after the shot, so a group that is not ranged still shoots one arrow.
        if (!brain->GetIfIsRangeGroup())
            co_return;
        const int shot = i + 1;
        // For 45 arrows the waits come after the 20th and the 40th; for 40 only after the 20th, as
        // nothing follows the last burst.
        if (shot % ARROWS_PER_BURST == 0 && shot < order.arrowCount)
            co_await engine::WaitForSeconds(BURST_WAIT_SECONDS);
    }
}

} // namespace game
