/*
 * Makes stickmen fall when they are inside the volume without footing. OnTriggerEnter tests a body
 * at once and puts it in _inside if it still stands; FixedUpdate repeats the test until the body
 * falls, dies, is deactivated or leaves.
 */
#include "game/track/FallDetector.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/core/GameConstants.h"
#include "game/level/IStickmanBody.h"

namespace game {

namespace {
constexpr int DEFAULT_LAYER = 0;
}

void FallDetector::Awake() {
    Owner().SetLayer(DEFAULT_LAYER);
}

// True means the body needs no more watching, which also covers one that is already dead or is no
// stickman; false keeps it in the list.
bool FallDetector::TryFall(engine::GameObject& body) {
    IStickmanBody* stickman = body.GetComponent<IStickmanBody>();
    if (stickman == nullptr || stickman->GetDieStatus())
        return true;
    if (stickman->CheckIfGrounded())
        return false;
    stickman->Fall();
    return true;
}

void FallDetector::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& body = other.Owner();
    if (body.Layer() != GameConstants::PLAYER_LAYER || body.GetComponent<IStickmanBody>() == nullptr)
        return;
    if (!TryFall(body))
        _inside.emplace_back(&body);
}

void FallDetector::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* body = &other.Owner();
    // Removes every entry for this body, so one listed twice through repeated enters is fully
    // forgotten.
    std::erase_if(_inside, [body](const engine::Ref<engine::GameObject>& r) { return r.Get() == body; });
}

void FallDetector::FixedUpdate() {
    // A body back in the pool reads null and is dropped from the watch.
    std::erase_if(_inside, [](const engine::Ref<engine::GameObject>& r) {
        engine::GameObject* body = r.Get();
        return body == nullptr || !body->ActiveInHierarchy() || TryFall(*body);
    });
}

} // namespace game
