#pragma once
// The component on every road segment template: stretches the segment to the length the level
// asks for and shows the end covers that keep neighbouring segments joined without gaps or
// doubled walls.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/SegmentType.h"

namespace engine {
class BoxCollider;
class GameObject;
} // namespace engine

namespace game {

/// The authored parts are set by the template before Awake. Covers are scene objects shown or
/// hidden with SetActive; any of them may be absent. Lengths are world units along +z.
class RoadSegmentController : public engine::Component {
public:
    /// What a template sets up: the shape, the four covers and the road surface.
    struct Parts {
        SegmentType segmentType = SegmentType::straight;
        engine::GameObject* frontCover = nullptr;          ///< wall closing the far end
        engine::GameObject* backCover = nullptr;           ///< wall closing the near end
        engine::GameObject* emptyRoadFrontCover = nullptr; ///< hole segments: far end, nothing follows
        engine::GameObject* emptyRoadBackCover = nullptr;  ///< hole segments: near end, nothing precedes
        engine::GameObject* middleSegment = nullptr;       ///< road surface, pivot at its centre
        float segmentLength = 10.0f;                       ///< the surface's authored length
    };
    void SetParts(const Parts& parts);

    /// Puts the segment's root at world `startPos`, stretches the surface to cover local z from
    /// 0 to `segmentLength`, moves the far covers to the far end and shows the covers for the
    /// neighbours (null for none). Box colliders under the surface stretch with it, and the
    /// segment's colliders settle at their new place as static road.
    void SetUpSegment(const glm::vec3& startPos, int segmentLength,
                      const RoadSegmentController* beforeSegment, const RoadSegmentController* afterSegment);
    /// Hide the far / near wall.
    void TurnOffFrontCover();
    void TurnOffBackCover();

    float GetSegmentLength() const { return _segmentLength; }
    SegmentType GetSegmentType() const { return _segmentType; }

    engine::GameObject* GetFrontCover() const { return _frontCover.Get(); }
    engine::GameObject* GetBackCover() const { return _backCover.Get(); }
    engine::GameObject* GetEmptyRoadFrontCover() const { return _emptyRoadFrontCover.Get(); }
    engine::GameObject* GetEmptyRoadBackCover() const { return _emptyRoadBackCover.Get(); }
    engine::GameObject* GetMiddleSegment() const { return _middleSegment.Get(); }

private:
    struct AuthoredBox {
        engine::Ref<engine::BoxCollider> collider;
        glm::vec3 size;
        glm::vec3 center;
    };
    void SetUpHoleEnd(engine::GameObject* cover, engine::GameObject* emptyCover,
                      const RoadSegmentController* neighbour) const;
    void StretchSurfaceColliders(float stretch);
    void SettleColliders();

    SegmentType _segmentType = SegmentType::straight;
    engine::Ref<engine::GameObject> _frontCover;
    engine::Ref<engine::GameObject> _backCover;
    engine::Ref<engine::GameObject> _emptyRoadFrontCover;
    engine::Ref<engine::GameObject> _emptyRoadBackCover;
    engine::Ref<engine::GameObject> _middleSegment;
    float _segmentLength = 10.0f;
    // Sizes as authored, so that setting a segment up twice stretches from the template's size.
    std::vector<AuthoredBox> _surfaceBoxes;
    bool _surfaceBoxesTaken = false;
};

} // namespace game
