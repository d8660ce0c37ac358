/*
 * Turns trigger contacts into damage on a breakable box and plays its break-up. SetUp has to run
 * before the first contact: it supplies the hit points and the list of planks, and without it the
 * first hit would break the box with nothing to scatter. Contacts lead through GetHit to Die,
 * which sets _isDead so that later hits cannot reach it again. Die also ends the crowd's slowdown,
 * which OnTriggerEnter starts.
 */
#include "game/track/WoodenBox.h"

#include <cmath>
#include <string>

#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConstants.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/IStickmanBody.h"
#include "game/level/PlaySceneController.h"
#include "game/services/SoundVibration.h"
#include "game/track/RangerPad.h"

namespace game {

namespace {

// A uniform point in a disc of `radius` on the ground plane.
glm::vec3 RandomDiscPoint(engine::Random& random, float radius) {
    const float angle = random.Range(0.0f, 6.2831853f);
    // The square root spreads the points evenly over the area instead of crowding them at the
    // centre. With radius 2, a draw of 0.25 gives r = 1, and the circle of radius 1 holds just a
    // quarter of the disc.
    const float r = radius * std::sqrt(random.Value());
    return {r * std::cos(angle), 0.0f, r * std::sin(angle)};
}

void CollectMeshes(engine::GameObject& go, std::vector<engine::Ref<engine::GameObject>>& out) {
    if (go.GetComponent<engine::MeshRenderer>() != nullptr)
        out.emplace_back(&go);
    // Goes down the whole hierarchy, so planks nested at any depth under the model are found.
    for (engine::Transform* child : go.GetTransform().Children())
        CollectMeshes(child->Owner(), out);
}

} // namespace

void WoodenBox::SetUp(int HP) {
    _HP = HP;
    if (engine::ui::WorldText* label = _HPText.Get())
        label->text = std::to_string(_HP);
    // Emptied first, so that a second SetUp does not list the same planks twice.
    _meshes.clear();
    if (engine::GameObject* model = _model.Get())
        CollectMeshes(*model, _meshes);
}

void WoodenBox::GetHit() {
    if (_isDead)
        return;
    _HP -= 1;
    if (engine::ui::WorldText* label = _HPText.Get())
        label->text = std::to_string(std::max(_HP, 0));
    if (_HP <= 0)
        Die();
}

void WoodenBox::Die() {
    _isDead = true;
    engine::Random& random = GetRuntime().GetRandom();
    SoundVibration::PlayHitWoodSound(); // the sound manager picks the pitch in 0.9..1.1
    for (auto& piece : _meshes) {
        engine::GameObject* go = piece.Get();
        // A plank may have been destroyed since SetUp gathered it.
        if (go == nullptr)
            continue;
        engine::Transform& t = go->GetTransform();
        glm::vec3 landing = t.Position() + RandomDiscPoint(random, 2.0f);
        // The plank lands at height 0 however high in the box it started.
        landing.y = 0.0f;
        engine::Tweens::DOJump(t, landing, random.Range(1.0f, 2.0f), 1, random.Range(0.5f, 0.8f));
        const glm::vec3 angles(static_cast<float>(random.Range(-180, 180)),
                               static_cast<float>(random.Range(-180, 180)),
                               static_cast<float>(random.Range(-180, 180)));
        engine::Tweens::DORotate(t, angles, random.Range(0.5f, 0.8f));
    }
    // The box stops reacting a little later; its planks stay where they land.
    engine::Ref<WoodenBox> self(this);
    // The callback holds a Ref instead of the bare pointer, so it does nothing if the box is
    // destroyed before the delay ends.
    engine::Tweens::DelayedCall(REMOVE_DELAY_SECONDS, [self] {
        if (WoodenBox* box = self.Get())
            box->GetWorld().Destroy(box);
    }).SetTarget(static_cast<const engine::Object*>(this));
    if (engine::ui::WorldText* label = _HPText.Get())
        label->Owner().SetActive(false);
    if (engine::BoxCollider* collider = _collider.Get())
        collider->SetEnabled(false);
    RangerPad* pad = _pad.Get();
    if (pad == nullptr)
        pad = Owner().GetComponentInParent<RangerPad>();
    // The pad set by the template wins; the search through the parents is the fallback, and a box
    // without a pad releases nobody.
    if (pad != nullptr)
        pad->StopSlowdownStickman();
}

void WoodenBox::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.Owner();
    // The three tests are independent: one contact may match more than one.
    if (go.Layer() == GameConstants::PLAYER_WEAPON_LAYER) {
        GetHit();
        engine::ObjectPool& pool = GetRuntime().Pool();
        // A pooled weapon goes back to its pool for reuse, and one from elsewhere is only switched
        // off.
        if (pool.IsPooled(&go))
            pool.Despawn(&go);
        else
            go.SetActive(false);
    }
    if (go.Layer() == GameConstants::PLAYER_LAYER) {
        // A stickman already dead is passed over, so each one costs the box a single point.
        if (IStickmanBody* body = go.GetComponent<IStickmanBody>(); body != nullptr && !body->GetDieStatus()) {
            GetHit();
            body->SetStickmanDie(true);
        }
    }
    // _isDead is read after the hits above, so a contact that has just broken the box does not
    // slow the crowd that Die released.
    if (go.CompareTag(GameConstants::PLAYER_TAG) && !_isDead)
        if (PlaySceneController* session = PlaySceneController::Instance())
            if (IPlayerCrowd* crowd = session->GetCharacterController())
                crowd->SlowDownGroupWhenHitBox();
}

} // namespace game
