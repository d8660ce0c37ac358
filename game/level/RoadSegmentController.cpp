#include "game/level/RoadSegmentController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

} // namespace

void RoadSegmentController::SetParts(const Parts& parts) {
    _segmentType = parts.segmentType;
    _frontCover = parts.frontCover;
    _backCover = parts.backCover;
    _emptyRoadFrontCover = parts.emptyRoadFrontCover;
    _emptyRoadBackCover = parts.emptyRoadBackCover;
    _middleSegment = parts.middleSegment;
    _segmentLength = parts.segmentLength;
    _surfaceBoxes.clear();
    _surfaceBoxesTaken = false;
}

void RoadSegmentController::SetUpSegment(const glm::vec3& startPos, int segmentLength,
                                         const RoadSegmentController* beforeSegment,
                                         const RoadSegmentController* afterSegment) {
    GetTransform().SetPosition(startPos);
    const float length = static_cast<float>(segmentLength);

    if (engine::GameObject* middle = _middleSegment.Get()) {
        if (_segmentLength > 0.0f) {
            const float stretch = length / _segmentLength;
            middle->GetTransform().SetLocalScale({1.0f, 1.0f, stretch});
            middle->GetTransform().SetLocalPosition({0.0f, 0.0f, length * 0.5f});
            StretchSurfaceColliders(stretch);
        } else {
            engine::Log::Error("Road segment '" + Owner().Name() + "' has the authored length " +
                               std::to_string(_segmentLength) + "; its surface is not stretched");
        }
    }
    for (engine::GameObject* far : {_frontCover.Get(), _emptyRoadFrontCover.Get()})
        if (far != nullptr)
            far->GetTransform().SetLocalPosition({0.0f, 0.0f, length});

    if (_segmentType == SegmentType::straight) {
        Show(_frontCover.Get(), afterSegment == nullptr);
        Show(_backCover.Get(), beforeSegment == nullptr);
    } else {
        SetUpHoleEnd(_frontCover.Get(), _emptyRoadFrontCover.Get(), afterSegment);
        SetUpHoleEnd(_backCover.Get(), _emptyRoadBackCover.Get(), beforeSegment);
    }
    SettleColliders();
}

void RoadSegmentController::SetUpHoleEnd(engine::GameObject* cover, engine::GameObject* emptyCover,
                                         const RoadSegmentController* neighbour) const {
    if (neighbour == nullptr) {
        Show(emptyCover, true);
        Show(cover, false);
        return;
    }
    Show(emptyCover, false);
    // Two holes on the same side form one long gap: no wall between them.
    Show(cover, neighbour->GetSegmentType() != _segmentType);
}

void RoadSegmentController::TurnOffFrontCover() {
    Show(_frontCover.Get(), false);
}

void RoadSegmentController::TurnOffBackCover() {
    Show(_backCover.Get(), false);
}

void RoadSegmentController::StretchSurfaceColliders(float stretch) {
    // Collider sizes are in world units and ignore the transform's scale, so the boxes of the
    // surface (road, rails, gap volumes) are stretched along z by hand.
    engine::GameObject* middle = _middleSegment.Get();
    if (!_surfaceBoxesTaken) {
        _surfaceBoxesTaken = true;
        for (engine::BoxCollider* box : middle->GetComponentsInChildren<engine::BoxCollider>(true))
            _surfaceBoxes.push_back({box, box->Size(), box->Center()});
    }
    for (const AuthoredBox& authored : _surfaceBoxes) {
        engine::BoxCollider* box = authored.collider.Get();
        if (box == nullptr)
            continue;
        box->SetSize({authored.size.x, authored.size.y, authored.size.z * stretch});
        box->SetCenter({authored.center.x, authored.center.y, authored.center.z * stretch});
    }
}

void RoadSegmentController::SettleColliders() {
    // A static collider that is seen to move turns kinematic for good. The road only moves
    // here, while the level is built, so its colliders re-enter the physics world at their new
    // place and stay static.
    for (engine::Collider* collider : Owner().GetComponentsInChildren<engine::Collider>(false)) {
        if (!collider->InWorld())
            continue; // not simulated (no physics, or not running yet): it enters where it is
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}

} // namespace game
